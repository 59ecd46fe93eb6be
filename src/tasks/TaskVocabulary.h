#pragma once

// The words every task screen shows for the codes of the task records, so that the hall, the
// detail, the order lists and the room's pop-ups read alike. Display only: the records keep
// the codes the server sent.
//
// Codes are texts. The order states are compared as texts ("1", "2", ...); the in-room task
// state is read as a number (statusNumber, so " 2" reads 2 and "abc" 0), since the room acts on
// that number too. A code outside a table, absent or empty, reads the table's last word.

#include <cstdint>
#include <optional>
#include <string>

namespace tasks {

// A code read as a number, the way the screens that act on a state read it: leading blanks
// and a sign allowed, what follows the digits ignored, 0 without digits or without a code.
std::int64_t statusNumber(const std::optional<std::string>& code);

// `oStatus` of an order in the host's order lists: "1" 已同意, "2" 已拒绝, "3" 订单已完成,
// anything else 订单过期.
std::string hostOrderStatusText(const std::optional<std::string>& oStatus);

// The button title of an accepted order in the host's in-room task list: "1" 直播中, "3" 已完成,
// anything else no title (nullopt).
std::optional<std::string> hostAcceptedStatusTitle(const std::optional<std::string>& oStatus);

// `oStatus` of an order in the viewer's order lists: "1" 订单已完成, "2" 退款申请中,
// "3" 申请成功, anything else (in practice "4") 申请失败.
std::string viewerOrderStatusText(const std::optional<std::string>& oStatus);

// `status` of an in-room task, read as a number: 1 等待中, 2 直播中, anything else 已结束.
std::string roomTaskStatusText(const std::optional<std::string>& status);

// The wanted host's gender code of a want order: "1" 男, "0" 女, anything else 未知.
std::string taskGenderText(const std::optional<std::string>& gender);

// The publisher's location of a want order; "火星" when it is absent or empty.
std::string taskLocationText(const std::optional<std::string>& location);

}  // namespace tasks
