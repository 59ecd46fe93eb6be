#pragma once

// Application notification names. Each is defined once here and observed by name through
// foundation::NotificationCenter; the constant's value is the name itself.

#include <array>

namespace shell {

// Session.
inline constexpr const char* kUserLoginNotificationName = "kUserLoginNotificationName";
inline constexpr const char* kUserLogOutNotificationName = "kUserLogOutNotificationName";
inline constexpr const char* kUserShouldReLoginNotificationIdentifier =
    "kUserShouldReLoginNotificationIdentifier";

// Push registration and payloads.
inline constexpr const char* QXUIApplicationDidRegisterForRemoteNotifications =
    "QXUIApplicationDidRegisterForRemoteNotifications";
inline constexpr const char* QXUIApplicationDidReceivedPushNotification =
    "QXUIApplicationDidReceivedPushNotification";

// Live room and tasks (system notices and room protocol).
inline constexpr const char* RoomTaskNotification = "RoomTaskNotification";
inline constexpr const char* RoomSystemErrorNotification = "RoomSystemErrorNotification";
inline constexpr const char* AppointHostNotification = "AppointHostNotification";
inline constexpr const char* NoMateResultNotification = "NoMateResultNotification";
inline constexpr const char* MateSuccessNotification = "MateSuccessNotification";
inline constexpr const char* SendGiftSuccessNotification = "SendGiftSuccessNotification";
inline constexpr const char* ComeInRoomNotification = "ComeInRoomNotification";
inline constexpr const char* HostAgreedTaskNotification = "HostAgreedTaskNotification";
inline constexpr const char* HostRefusedTaskNotification = "HostRefusedTaskNotification";
inline constexpr const char* HostLiveOverNotification = "HostLiveOverNotification";
inline constexpr const char* SendTaskSelectHostSuccess = "SendTaskSelectHostSuccess";

// The system-notice names in type order: a notice from "syslogic" whose mType is "n" is posted
// under kSystemNoticeNames[n - 1] with the parsed shell::SystemNotiModel as its object.
inline constexpr std::array<const char*, 10> kSystemNoticeNames = {
    RoomTaskNotification,       RoomSystemErrorNotification, AppointHostNotification,
    NoMateResultNotification,   MateSuccessNotification,     SendGiftSuccessNotification,
    ComeInRoomNotification,     HostAgreedTaskNotification,  HostRefusedTaskNotification,
    HostLiveOverNotification,
};

// Wallet: the server accepted the order of a store purchase, so the prepaid balance has grown.
// Posted once per accepted order by the purchase flow; object: the store transaction's
// identifier (std::string); user info {"productIdentifier": the product bought}. Whatever shows
// a balance or the recharge records fetches them again on it.
inline constexpr const char* kIapOrderCreditedNotification = "IapOrderCreditedNotification";

// IM message dispatch, one post per text element of a received message:
// - TextOnlyMessagesNotification: a "syslogic" text that is not a notice; object: the text
//   (std::string).
// - GroupMessagesNotification: a group line; object: the line parsed as shell::UserBaseInfo,
//   none when it is not JSON.
// - C2CMessagesNotification: a one-to-one text; object: shell::C2CMessageObject {msg,
//   conversation}.
// The group and one-to-one posts also carry, in their user info, the IM identifier of the
// message's sender under kImMessageSenderKey and the conversation's receiver (the group id of
// a group line, the peer of a one-to-one text) under kImConversationReceiverKey, so that a room
// can drop other rooms' lines and check who really sent a line.
inline constexpr const char* TextOnlyMessagesNotification = "TextOnlyMessagesNotification";
inline constexpr const char* GroupMessagesNotification = "GroupMessagesNotification";
inline constexpr const char* C2CMessagesNotification = "C2CMessagesNotification";
inline constexpr const char* kImMessageSenderKey = "sender";
inline constexpr const char* kImConversationReceiverKey = "conversationReceiver";

}  // namespace shell
