/*
 * Turns the codes of task records into display words. Order states and gender go through wordOf,
 * an exact text match against a small table with a fallback word. The in-room state goes through
 * statusNumber, so its numeric reading decides the word.
 */
#include "tasks/TaskVocabulary.h"

#include <initializer_list>
#include <utility>

#include "foundation/Text.h"

namespace tasks {

namespace {

// The word of `code` in a table of (code, word) pairs compared as texts, else `otherwise`.
std::string wordOf(const std::optional<std::string>& code,
                   std::initializer_list<std::pair<const char*, const char*>> table, const char* otherwise) {
    // An absent code skips the table and gives the fallback; an empty text matches no entry, so it
    // gives the fallback too.
    if (code) {
        for (const auto& [known, word] : table) {
            // The match is exact text, so " 1" or "01" gives the fallback rather than the word for
            // "1".
            if (*code == known) return word;
        }
    }
    return otherwise;
}

}  // namespace

std::int64_t statusNumber(const std::optional<std::string>& code) {
    // An absent code reads 0; roomTaskStatusText shows that as 已结束.
    return code ? foundation::Text::integerValue(*code) : 0;
}

std::string hostOrderStatusText(const std::optional<std::string>& oStatus) {
    return wordOf(oStatus, {{"1", "已同意"}, {"2", "已拒绝"}, {"3", "订单已完成"}}, "订单过期");
}

std::optional<std::string> hostAcceptedStatusTitle(const std::optional<std::string>& oStatus) {
    // An absent optional compares unequal to any text, so an absent oStatus gives no title.
    if (oStatus == "1") return "直播中";
    if (oStatus == "3") return "已完成";
    return std::nullopt;
}

std::string viewerOrderStatusText(const std::optional<std::string>& oStatus) {
    return wordOf(oStatus, {{"1", "订单已完成"}, {"2", "退款申请中"}, {"3", "申请成功"}}, "申请失败");
}

std::string roomTaskStatusText(const std::optional<std::string>& status) {
    // Worked cases: "2" reads 2 and shows 直播中; "abc" reads 0 and shows 已结束.
    switch (statusNumber(status)) {
        case 1: return "等待中";
        case 2: return "直播中";
        default: return "已结束";
    }
}

std::string taskGenderText(const std::optional<std::string>& gender) {
    return wordOf(gender, {{"1", "男"}, {"0", "女"}}, "未知");
}

std::string taskLocationText(const std::optional<std::string>& location) {
    // A location that is present but empty also shows 火星.
    return location && !location->empty() ? *location : "火星";
}

}  // namespace tasks
