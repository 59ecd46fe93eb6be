// Remote notification payloads: parsed as the platform delivers them, then handed to the push
// service and to the app delegate, received in the foreground and at launch, with a room
// invitation's alert answered; the room entry decodes a room invitation's "content" (an object
// or a text holding one) before it looks for the main tab bar, which this world never shows.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzApp.h"
#include "foundation/Json.h"
#include "foundation/JsonValue.h"
#include "live/QXPushModule.h"
#include "push/PushService.h"
#include "shell/AppDelegate.h"
#include "ui/Application.h"
#include "ui/BlockAlertView.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzapp::app();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& world = fuzzapp::app();
    foundation::Json parsed;
    if (!foundation::parseJson(std::string_view(reinterpret_cast<const char*>(data), size), parsed))
        return 0;
    live::QXPushModule::openPushPage(parsed);
    const foundation::JsonValue payload(std::move(parsed));
    push::PushService::shared().handleReceiveNotification(payload);
    world.delegate->didReceiveRemoteNotification(ui::Application::shared(), payload);
    if (auto alert = ui::BlockAlertView::currentAlert())
        alert->tapButtonAtIndex(alert->numberOfButtons() - 1);
    world.delegate->filterNoti(payload, true);
    if (auto alert = ui::BlockAlertView::currentAlert())
        alert->tapButtonAtIndex(alert->numberOfButtons() - 1);
    fuzzapp::clearScreens();
    return 0;
}
