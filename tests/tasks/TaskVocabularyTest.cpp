#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tasks/TaskVocabulary.h"

namespace {

// What every table shows for one code. Order states compare texts; the in-room state is read
// as a number, so " 2" is 2 there and nowhere else.
struct Words {
    std::optional<std::string> code;
    const char* host;
    std::optional<std::string> accepted;
    const char* viewer;
    const char* room;
    const char* gender;
};

const Words kTable[] = {
    {"1", "已同意", "直播中", "订单已完成", "等待中", "男"},
    {"2", "已拒绝", std::nullopt, "退款申请中", "直播中", "未知"},
    {"3", "订单已完成", "已完成", "申请成功", "已结束", "未知"},
    {"4", "订单过期", std::nullopt, "申请失败", "已结束", "未知"},
    {"0", "订单过期", std::nullopt, "申请失败", "已结束", "女"},
    {"", "订单过期", std::nullopt, "申请失败", "已结束", "未知"},
    {"abc", "订单过期", std::nullopt, "申请失败", "已结束", "未知"},
    {" 2", "订单过期", std::nullopt, "申请失败", "直播中", "未知"},
    {std::nullopt, "订单过期", std::nullopt, "申请失败", "已结束", "未知"},
};

}  // namespace

TEST(TaskVocabularyTest, EveryTableReadsItsCodesAndShowsItsLastWordForTheRest) {
    for (const auto& w : kTable) {
        SCOPED_TRACE(w.code ? "\"" + *w.code + "\"" : "absent");
        EXPECT_EQ(tasks::hostOrderStatusText(w.code), w.host);
        EXPECT_EQ(tasks::hostAcceptedStatusTitle(w.code), w.accepted);
        EXPECT_EQ(tasks::viewerOrderStatusText(w.code), w.viewer);
        EXPECT_EQ(tasks::roomTaskStatusText(w.code), w.room);
        EXPECT_EQ(tasks::taskGenderText(w.code), w.gender);
    }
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
