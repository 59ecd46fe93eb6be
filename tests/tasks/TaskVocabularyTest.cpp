/*
 * Checks the order, room and gender vocabulary against one table: each row feeds one code to five
 * text functions and compares all five answers. Codes a function does not know get that function's
 * last word. statusNumber is checked on its own for a padded, a non-numeric and an absent code,
 * and taskLocationText for its fallback on empty or absent places.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tasks/TaskVocabulary.h"

namespace {

// What every table shows for one code. Order states compare texts; the in-room state is read
// as a number, so " 2" is 2 there and nowhere else.
struct Words {
    // nullopt stands for an absent code, a case kept apart from the empty string.
    std::optional<std::string> code;
    const char* host;
    // nullopt where hostAcceptedStatusTitle gives no title at all.
    std::optional<std::string> accepted;
    const char* viewer;
    const char* room;
    const char* gender;
};

const Words kTable[] = {
    {.code = "1", .host = "已同意", .accepted = "直播中", .viewer = "订单已完成", .room = "等待中", .gender = "男"},
    {.code = "2", .host = "已拒绝", .accepted = std::nullopt, .viewer = "退款申请中", .room = "直播中", .gender = "未知"},
    {.code = "3", .host = "订单已完成", .accepted = "已完成", .viewer = "申请成功", .room = "已结束", .gender = "未知"},
    {.code = "4", .host = "订单过期", .accepted = std::nullopt, .viewer = "申请失败", .room = "已结束", .gender = "未知"},
    {.code = "0", .host = "订单过期", .accepted = std::nullopt, .viewer = "申请失败", .room = "已结束", .gender = "女"},
    {.code = "", .host = "订单过期", .accepted = std::nullopt, .viewer = "申请失败", .room = "已结束", .gender = "未知"},
    {.code = "abc", .host = "订单过期", .accepted = std::nullopt, .viewer = "申请失败", .room = "已结束", .gender = "未知"},
    {.code = " 2", .host = "订单过期", .accepted = std::nullopt, .viewer = "申请失败", .room = "直播中", .gender = "未知"},
    {.code = std::nullopt, .host = "订单过期", .accepted = std::nullopt, .viewer = "申请失败", .room = "已结束", .gender = "未知"},
};

}  // namespace

TEST(TaskVocabularyTest, EveryTableReadsItsCodesAndShowsItsLastWordForTheRest) {
    for (const auto& w : kTable) {
        // Present codes are quoted so that "" and " 2" can be told apart in failures.
        SCOPED_TRACE(w.code ? "\"" + *w.code + "\"" : "absent");
        EXPECT_EQ(tasks::hostOrderStatusText(w.code), w.host);
        EXPECT_EQ(tasks::hostAcceptedStatusTitle(w.code), w.accepted);
        EXPECT_EQ(tasks::viewerOrderStatusText(w.code), w.viewer);
        EXPECT_EQ(tasks::roomTaskStatusText(w.code), w.room);
        EXPECT_EQ(tasks::taskGenderText(w.code), w.gender);
    }
    // Read as a number, " 2" is 2, which is why only the room column shows 直播中 for it.
    EXPECT_EQ(tasks::statusNumber(" 2"), 2);
    EXPECT_EQ(tasks::statusNumber("abc"), 0);
    EXPECT_EQ(tasks::statusNumber(std::nullopt), 0);
}

TEST(TaskVocabularyTest, AnEmptyOrMissingLocationIsMars) {
    EXPECT_EQ(tasks::taskLocationText("浙江 杭州"), "浙江 杭州");
    EXPECT_EQ(tasks::taskLocationText(" "), " ");
    EXPECT_EQ(tasks::taskLocationText(""), "火星");
    EXPECT_EQ(tasks::taskLocationText(std::nullopt), "火星");
}
