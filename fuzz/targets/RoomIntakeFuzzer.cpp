// Lines and notices arriving in an open room: a viewer's room (the viewer screen handed over by
// the room entry, its group joined) and a host-role overlay of the same room, both taking in what
// the app delegate dispatches. Each input arrives as a line of the room's group from another
// member, as a text from "syslogic" (a notice, or a text-only notice), and, when it is a JSON
// object, as the content of a notice of each type the overlay observes; then the room runs for a
// few seconds (banners, hearts, gift queues) and its dialogs are closed. A room whose live has
// ended is replaced by a new one.
//
// Properties: the chat keeps at most its row limit, and the overlay's views stay bounded.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "FuzzApp.h"
#include "FuzzCheck.h"
#include "FuzzLoop.h"
#include "app/AppRegistration.h"
#include "foundation/Json.h"
#include "foundation/Object.h"
#include "foundation/Settings.h"
#include "im/Conversation.h"
#include "im/ElemCodec.h"
#include "im/LocalImService.h"
#include "im/Message.h"
#include "im/TextElem.h"
#include "live/LivePlayerViewController.h"
#include "live/LiveScrollView.h"
#include "live/LiveVideoFactory.h"
#include "live/QXPushModule.h"
#include "live/TovuLiveAnchorView.h"
#include "models/live/LiveInfo.h"
#include "shell/AppDelegate.h"
#include "shell/AppImageLoader.h"
#include "shell/BaseNavigationViewController.h"
#include "shell/BaseViewController.h"
#include "shell/MissingScreen.h"
#include "support/HostRoleScreen.h"
#include "ui/Window.h"
#include "webimage/FakeImageFetcher.h"
#include "webimage/WebImageLoader.h"

namespace {

constexpr const char* kGroup = "room_1";
constexpr const char* kMember = "im_9";
// More than the chat list, the banners, the hearts and the gift banners together ever need.
constexpr std::size_t kMaxOverlayViews = 200;

live::LiveInfo fuzzRoom() {
    live::LiveInfo room;
    room.roomId = "30001";
    room.groupId = kGroup;
    room.userId = "9";
    room.name = "主播";
    room.avatar = "http://127.0.0.1:1/avatar.png";
    return room;
}

struct Room {
    std::shared_ptr<ui::NavigationController> container;
    // The same room in the host role, on a plain screen below the viewer's.
    std::shared_ptr<qvtest::HostRoleScreen> host;
    std::shared_ptr<live::LivePlayerViewController> viewer;

    std::vector<std::shared_ptr<live::TovuLiveAnchorView>> overlays() const {
        std::vector<std::shared_ptr<live::TovuLiveAnchorView>> out;
        if (host && host->pager() && host->pager()->anchorView()) out.push_back(host->pager()->anchorView());
        if (viewer && viewer->scrollView()->anchorView()) out.push_back(viewer->scrollView()->anchorView());
        return out;
    }
};

void openRoom(Room& room) {
    auto& world = fuzzapp::app();
    room.container = shell::BaseNavigationViewController::make(shell::MissingScreen::make("LiveViewController"));
    world.window->setRootViewController(room.container);
    room.host = foundation::Object::create<qvtest::HostRoleScreen>(fuzzRoom());
    room.container->pushViewController(room.host, false);
    // The container takes no second push while one is under way.
    fuzzloop::settle(1);
    room.viewer = live::QXPushModule::handOver(room.container, "rtmp://127.0.0.1:1/live/fuzz", false, fuzzRoom());
    QV_FUZZ_CHECK(room.viewer != nullptr);
    fuzzloop::settle(1);
}

Room& room() {
    static Room* open = [] {
        fuzzapp::app();
        // Nothing leaves the machine: the server's requests fail at once, pictures are not fetched.
        foundation::Settings::shared().set("server.host", "127.0.0.1:1");
        auto images = std::make_shared<webimage::FakeImageFetcher>();
        images->setDefault({webimage::FakeImageFetcher::Behavior::Fail, "", 0});
        shell::AppImageLoader::setShared(
            std::make_shared<webimage::WebImageLoader>(images, nullptr, webimage::WebImageLoader::Options{}));
        livevideo::LiveVideoFactory::useScriptedDoubles();
        static auto registrations = shell::AppRegistration::registerAll();
        im::LocalImService::shared()->createGroup(kGroup, {kMember});
        auto* made = new Room();
        openRoom(*made);
        return made;
    }();
    return *open;
}

std::shared_ptr<im::Message> message(const std::string& id, const std::string& sender, im::ConversationType type,
                                     const std::string& receiver, const std::vector<std::shared_ptr<im::Elem>>& elems) {
    auto msg = im::Message::make();
    msg->setMsgId(id);
    msg->setSender(sender);
    msg->setConversation(im::Conversation::make(type, receiver));
    for (const auto& elem : elems) msg->addElem(elem);
    return msg;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The room keeps what the inputs add (rows, banners), so to libFuzzer's per-input leak check
    // every input looks like a leak, and its heap scans take nearly all the time. Off unless the
    // command line turns it on again (a later flag wins).
    static char noLeakChecks[] = "-detect_leaks=0";
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + (args.empty() ? 0 : 1), noLeakChecks);
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
    room();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::uint64_t sequence = 0;
    auto& world = fuzzapp::app();
    auto& open = room();
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto elems = im::ElemCodec::decode(text);
    if (elems.empty()) elems.push_back(im::TextElem::make(text));

    const auto id = [] { return "room-fuzz-" + std::to_string(++sequence); };
    std::vector<std::shared_ptr<im::Message>> batch;
    batch.push_back(message(id(), kMember, im::ConversationType::Group, kGroup, elems));
    batch.push_back(
        message(id(), shell::AppDelegate::kSystemSender, im::ConversationType::C2C, "7", {im::TextElem::make(text)}));
    foundation::Json object;
    if (foundation::parseJsonObject(text, object)) {
        for (int type = 1; type <= 9; ++type) {
            const foundation::Json notice = {{"mType", std::to_string(type)}, {"content", object}};
            batch.push_back(message(id(), shell::AppDelegate::kSystemSender, im::ConversationType::C2C, "7",
                                    {im::TextElem::make(foundation::toJsonText(notice))}));
        }
    }
    world.delegate->onNewMessage(batch);
    fuzzloop::settle(3.5);

    for (const auto& overlay : open.overlays()) {
        QV_FUZZ_CHECK(overlay->messages().size() <= live::TovuLiveAnchorView::kMaxRows);
        QV_FUZZ_CHECK(overlay->subviews().size() <= kMaxOverlayViews);
        overlay->hiddenAllAlert();
    }
    fuzzapp::clearScreens();
    if (open.viewer->overView() || open.container->topViewController() != open.viewer) {
        open.viewer.reset();
        open.host.reset();
        openRoom(open);
    }
    return 0;
}
