#pragma once

#include <cstdint>
#include <string>

#include "live/LiveMessage.h"
#include "models/shell/UserBaseInfo.h"

namespace ui {
class TextField;
}

namespace live {

class TovuLiveAnchorView;

// Sending room lines from the overlay: the line itself (a group text message whose one text
// element is the sender's record as JSON, with the line's type and text) and the chat input's
// Send key. A line carries only the sender's id, name, avatar and level besides its text and
// type: it is built from a fresh record, never from the stored one, so nothing else of the
// signed-in user (signature, phone) reaches the room.
//
// Fills the overlay's sendIMMessage and sendChatText hooks (install, from the app's
// registration). Main thread only; the IM callbacks come back on the main loop and reach the
// overlay only while it lives.
class RoomLineSender {
public:
    RoomLineSender() = delete;

    // A chat line holds at most this many UTF-16 units.
    static constexpr std::size_t kMaxChatUnits = LiveMessage::kMaxChatUnits;
    static constexpr const char* kTooLongToast = "不能超过100个字哦";
    static constexpr const char* kEmptyToast = "请输入消息";
    static constexpr const char* kMutedToast = "您被主播禁言了";

    static void install();
    static void uninstall();

    // The line of `type` with `text` as the signed-in user sends it.
    static shell::UserBaseInfo ownLine(const std::string& text, std::int64_t type);

    // Sends the line to the overlay's room group; once the IM service confirms it, a like or
    // chat line becomes the sender's own row (the service does not echo a sender's lines). Both
    // outcomes are debug lines; a failed send shows nothing.
    static void sendIMMessage(TovuLiveAnchorView& overlay, const std::string& text, std::int64_t type);

    // The Send key: asks (without waiting) whether the user is muted in the room, which closes
    // the input with a toast when the answer comes; then a text over kMaxChatUnits closes the
    // input and toasts, keeping the text; an empty one toasts on the screen, keeping the
    // keyboard; anything else is sent as a chat line and the input is cleared, still focused.
    static void sendChatText(TovuLiveAnchorView& overlay, ui::TextField& input);
};

}  // namespace live
