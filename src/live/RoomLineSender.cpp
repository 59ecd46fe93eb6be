/*
 * Sends room lines to the room's IM group and turns the chat input's text into such a line.
 * sendChatText checks the text's length and then hands it to the overlay's sendIMMessage.
 * sendIMMessage builds the sender's own record with ownLine and sends it as JSON text; on success
 * it appends that record to the overlay's own list. A mute check runs alongside and can only close
 * the keyboard and show a toast.
 */
#include "live/RoomLineSender.h"

#include <memory>
#include <utility>

#include "api/QVAPPSingleton.h"
#include "foundation/Log.h"
#include "foundation/ModelMapper.h"
#include "foundation/RunLoop.h"
#include "foundation/Utf16.h"
#include "im/Conversation.h"
#include "im/ImClient.h"
#include "im/Message.h"
#include "im/TextElem.h"
#include "live/LiveMessage.h"
#include "live/TovuLiveAnchorView.h"
#include "shell/BaseViewController.h"
#include "ui/TextField.h"
#include "ui/ToastView.h"

namespace live {

namespace {

std::shared_ptr<TovuLiveAnchorView> strong(TovuLiveAnchorView& overlay) {
    return overlay.sharedSelf<TovuLiveAnchorView>();
}

// An absent room, an absent group id and an empty one all count as no group, so nothing is sent.
std::optional<std::string> roomGroup(const TovuLiveAnchorView& overlay) {
    const auto& room = overlay.liveInfo();
    if (!room || !room->groupId || room->groupId->empty()) return std::nullopt;
    return room->groupId;
}

}  // namespace

void RoomLineSender::install() {
    auto& hooks = TovuLiveAnchorView::hooks();
    hooks.sendIMMessage = &RoomLineSender::sendIMMessage;
    hooks.sendChatText = &RoomLineSender::sendChatText;
}

void RoomLineSender::uninstall() {
    auto& hooks = TovuLiveAnchorView::hooks();
    hooks.sendIMMessage = {};
    hooks.sendChatText = {};
}

// Name, avatar and level come from the signed-in user's record and stay at their defaults when no
// user info is loaded. The text and type are always set.
shell::UserBaseInfo RoomLineSender::ownLine(const std::string& text, std::int64_t type) {
    const auto& session = shell::QVAPPSingleton::instance();
    shell::UserBaseInfo line;
    line.userId = session.currentLoginUserId();
    if (const auto& me = session.currentLoginUserInfo()) {
        line.name = me->name;
        line.avatar = me->avatar;
        line.level = me->level;
    }
    line.text = text;
    line.type = type;
    return line;
}

void RoomLineSender::sendIMMessage(TovuLiveAnchorView& overlay, const std::string& text, std::int64_t type) {
    const auto group = roomGroup(overlay);
    if (!group) {
        QV_LOG("room line not sent: the overlay has no room group");
        return;
    }
    auto conversation = im::ImClient::shared().getConversation(im::ConversationType::Group, *group);
    if (!conversation) {
        QV_LOG("room line not sent: no IM session");
        return;
    }
    const auto line = ownLine(text, type);
    auto message = im::Message::make();
    // The whole record travels as JSON text in one text element.
    message->addElem(im::TextElem::make(foundation::ModelMapper::toJsonText(line)));
    // Held weakly, so a reply that arrives after the overlay is gone appends nothing.
    std::weak_ptr<TovuLiveAnchorView> weak = strong(overlay);
    conversation->sendMessage(
        message,
        [weak, line, room = *group] {
            QV_LOGF("room line of type %d sent to %@", line.type, room);
            auto self = weak.lock();
            // Enter lines get no row of their own. Every other type adds the sender's row once the
            // server has taken it.
            if (!self || line.type == shell::UserBaseInfo::kRoomLineEnter) return;
            // appendMessage scrolls the list to the bottom.
            self->appendMessage(LiveMessage::ofLine(line));
        },
        [](int code, const std::string& error) { QV_LOGF("发送失败 code = %d, error = %@", code, error); });
}

void RoomLineSender::sendChatText(TovuLiveAnchorView& overlay, ui::TextField& input) {
    std::weak_ptr<TovuLiveAnchorView> weakOverlay = strong(overlay);
    std::weak_ptr<ui::TextField> weakInput = input.weakSelf<ui::TextField>();

    // The mute answer comes whenever it comes; the steps below do not wait for it.
    if (const auto group = roomGroup(overlay)) {
        // Asked only when the room has a group.
        im::ImClient::shared().getGroupSelfInfo(
            *group,
            [weakOverlay, weakInput](im::GroupMemberInfo self) {
                // A silence that has run out no longer mutes.
                if (static_cast<double>(self.silentUntil) <= foundation::RunLoop::main().wallNow()) return;
                auto room = weakOverlay.lock();
                if (!room) return;
                if (auto field = weakInput.lock()) field->resignFirstResponder();
                ui::ToastView::makeToast(room, kMutedToast);
            },
            [](int, const std::string&) {});
    }

    const std::string text = input.text();
    const std::size_t units = foundation::Utf16::length(text);
    // Counted in UTF-16 units, so an emoji outside the basic plane counts as two.
    if (units > kMaxChatUnits) {
        // Closes the keyboard and keeps the text in the field for editing.
        input.endEditing(true);
        ui::ToastView::makeToast(strong(overlay), kTooLongToast);
        return;
    }
    // Empty text shows a failure on the owning screen, when there is one, and sends nothing.
    if (units == 0) {
        if (auto screen = overlay.owningBaseScreen()) {
            screen->showFailure(std::string(kEmptyToast));
        }
        return;
    }
    overlay.sendIMMessage(text, shell::UserBaseInfo::kRoomLineChat);
    // Cleared right after the hand-off, without waiting for the send's reply.
    input.setText("");
}

}  // namespace live
