/*
 * Plays a list of gift notices from a file on a repeating timer, injecting each one as an incoming
 * IM message to the signed-in user. startIfConfigured reads the setting and the file, turns the
 * list into notice texts with noticesOf and schedules the timer. Each tick calls deliverNext,
 * which walks the shared Show state in turn, and reset stops the timer and clears that state.
 */
#include "live/RoomGiftDemo.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "foundation/FileUtil.h"
#include "foundation/Json.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "foundation/Timer.h"
#include "im/ImClient.h"
#include "im/ImTypes.h"
#include "im/LocalImService.h"
#include "im/TextElem.h"
#include "shell/AppDelegate.h"

namespace live {

namespace {

struct Show {
    std::vector<std::string> notices;  // whole notices ({"mType":"6","content":...}) as text
    std::size_t next = 0;
    std::shared_ptr<foundation::Timer> timer;
};

Show& show() {
    static Show state;
    return state;
}

constexpr const char* kGiftNoticeType = "6";

}  // namespace

std::vector<std::string> RoomGiftDemo::noticesOf(const std::string& text, const std::string& server) {
    std::vector<std::string> out;
    foundation::Json list;
    if (!foundation::parseJson(text, list) || !list.is_array()) return out;
    for (const auto& content : list) {
        // A single non-object entry rejects the whole list, not just itself.
        if (!content.is_object()) return {};
        std::string line = foundation::Json{{"mType", kGiftNoticeType}, {"content", content}}.dump();
        for (std::size_t at = line.find("{server}"); at != std::string::npos; at = line.find("{server}", at + server.size())) {
            line.replace(at, 8, server);
        }
        out.push_back(std::move(line));
    }
    return out;
}

void RoomGiftDemo::startIfConfigured() {
    // Reset first, so a second start never leaves an earlier timer firing.
    reset();
    auto& settings = foundation::Settings::shared();
    const std::string path = settings.get(kSetting);
    if (path.empty()) return;
    const auto text = foundation::FileUtil::readFile(path);
    const std::string server = settings.get("server.scheme") + "://" + settings.get("server.host");
    auto notices = text ? noticesOf(*text, server) : std::vector<std::string>{};
    if (notices.empty()) {
        QV_LOGF("gift show: no notices in %@", path);
        return;
    }
    show().notices = std::move(notices);
    show().timer = foundation::Timer::scheduled(
        kInterval, true, [](foundation::Timer&) { deliverNext(); }, foundation::RunLoopMode::Common);
}

void RoomGiftDemo::reset() {
    auto& state = show();
    if (state.timer) state.timer->invalidate();
    state = Show{};
}

bool RoomGiftDemo::deliverNext() {
    auto& state = show();
    if (state.notices.empty()) return false;
    const std::string user = im::ImClient::shared().getLoginUser();
    // With no login user the index is not advanced, so the same notice is tried on the next tick.
    if (user.empty()) return false;
    const std::string& notice = state.notices[state.next];
    // Round-robin: with three notices the order is 0, 1, 2, 0, and so on. The empty check above
    // keeps the modulo off zero.
    state.next = (state.next + 1) % state.notices.size();
    im::LocalImService::shared()->injectIncoming(user, shell::AppDelegate::kSystemSender, im::ConversationType::C2C,
                                                 "", {im::TextElem::make(notice)});
    return true;
}

bool RoomGiftDemo::isRunning() { return show().timer && show().timer->isValid(); }

}  // namespace live
