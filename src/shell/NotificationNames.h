#pragma once

// Application notification names. Each is defined once here and observed by name through
// foundation::NotificationCenter; the constant's value is the name itself.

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

// IM message dispatch.
inline constexpr const char* TextOnlyMessagesNotification = "TextOnlyMessagesNotification";
inline constexpr const char* GroupMessagesNotification = "GroupMessagesNotification";
inline constexpr const char* C2CMessagesNotification = "C2CMessagesNotification";

}  // namespace shell
