#pragma once

// ViewerEntry: how a viewer enters a room from a room list (the home list, a channel's page).
// The list screen owns one and calls enter(room) when a room is tapped.
//
//   login gate -> (room has a password) the password prompt -> the screen's waiting overlay
//   -> "/confined/enterChannel" {roomId, taskId (when the room has one), isBuyTicket false,
//      secretNumber (only when typed)}
//   -> success: overlay hidden, live::QXPushModule::handOver (viewer screen pushed on the
//      owner's navigation container, then the room's IM group joined with an empty message)
//   -> refusal or transport error: the message as a failure toast, overlay hidden.
//
// The request goes at once (no delay) and a refusal never reopens the prompt: the user taps the
// room again. The prompt's field is masked; an empty "确定" toasts "请先输入密码" and ends the
// attempt. The entry holds its owner weakly and its callbacks hold the entry weakly, so a reply
// that arrives after the owner has gone neither pushes a screen nor joins a group (a group
// joined without a viewer screen would never be quit).
//
// Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "foundation/Object.h"
#include "models/live/LiveInfo.h"

namespace shell {
class BaseViewController;
}
namespace ui {
class TextField;
}

namespace browse {

class ViewerEntry : public foundation::Object {
public:
    static constexpr const char* kPasswordTitle = "请输入直播间密码";
    static constexpr const char* kPasswordPlaceholder = "输入直播间密码";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kConfirmTitle = "确定";
    static constexpr const char* kEmptyPasswordText = "请先输入密码";

    static std::shared_ptr<ViewerEntry> make(std::weak_ptr<shell::BaseViewController> owner) {
        return foundation::Object::create<ViewerEntry>(std::move(owner));
    }
    explicit ViewerEntry(std::weak_ptr<shell::BaseViewController> owner) : owner_(std::move(owner)) {}

    // A tap on `room`: the login gate first (a guest is asked to sign in and the tap is
    // dropped), then the prompt for a room with a password, else the request.
    void enter(const live::LiveInfo& room);
    // The request with an optional typed password (behind the gate already).
    void enterChannelWithSecret(const live::LiveInfo& room, const std::optional<std::string>& password);

    // The password prompt's field while the prompt is open, else null.
    const std::shared_ptr<ui::TextField>& passwordField() const { return passwordField_; }

private:
    void showPasswordPrompt(const live::LiveInfo& room);
    void onEntered(const live::LiveInfo& room, const std::optional<std::string>& rtmpurl, bool isTrysee);
    void onRefused(const std::optional<std::string>& msg);

    std::weak_ptr<shell::BaseViewController> owner_;
    std::shared_ptr<ui::TextField> passwordField_;
};

}  // namespace browse
