// PagedRequest: what a reply does to a list's rows and controls together, and how a refused page
// (handed over by the page operations' one block shape) reaches the list as a failure. The paging
// rules themselves (counter, footer per policy) are PagedListTest's.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiTypes.h"
#include "api/OperationRules.h"
#include "support/UiTest.h"
#include "ui/RefreshControl.h"
#include "ui/ScrollView.h"
#include "widgets/PagedRequest.h"

namespace {

using widgets::PagedList;
using Names = widgets::PagedRequest<std::string>;
using State = ui::RefreshControl::State;

class PagedRequestTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        scroll = ui::ScrollView::make({0, 0, 320, 480});
        window()->addSubview(scroll);
        list.setControls(ui::RefreshControl::installHeader(scroll, "PagedRequestTest"),
                         ui::RefreshControl::installAutoFooter(scroll));
    }
    void TearDown() override {
        scroll->removeFromSuperview();
        UiTest::TearDown();
    }

    // Answers `ticket` with `page` and counts the `changed` calls.
    bool arrive(const Names::Ticket& ticket, const std::vector<std::string>& page, bool more) {
        return list.arrived(ticket, page, more, [this] { ++changes; });
    }

    std::shared_ptr<ui::ScrollView> scroll;
    Names list;
    int changes = 0;
};

TEST_F(PagedRequestTest, ARefreshReplacesTheRowsALoadMoreAppendsAndTheControlsFollowEachReply) {
    list.header()->beginRefreshing();
    const auto first = list.refresh();
    EXPECT_TRUE(arrive(first, {"a", "b"}, true));
    EXPECT_EQ(list.rows(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(list.header()->state(), State::Idle);
    EXPECT_FALSE(list.footer()->isHidden()) << "a further page exists";
    EXPECT_TRUE(list.hasArrived());

    list.footer()->beginRefreshing();
    const auto second = list.loadMore();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->page, 2);
    EXPECT_TRUE(arrive(*second, {"c"}, false));
    EXPECT_EQ(list.rows(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(list.footer()->isHidden()) << "the last page hides the footer (the default policy)";
    EXPECT_EQ(list.footer()->state(), State::Idle);

    // A new refresh replaces whatever the pages brought.
    const auto again = list.refresh();
    EXPECT_TRUE(arrive(again, {"z"}, true));
    EXPECT_EQ(list.rows(), (std::vector<std::string>{"z"}));
    EXPECT_EQ(changes, 3);
    EXPECT_FALSE(list.isLoading());
}

TEST_F(PagedRequestTest, StaleRepliesChangeNoRowButLetTheirControlStopLoading) {
    arrive(list.refresh(), {"a"}, true);

    // A load-more overtaken by a pull: the load-more's late page is dropped, yet its footer
    // stops loading; the header keeps loading for its own request.
    list.footer()->beginRefreshing();
    const auto more = list.loadMore();
    ASSERT_TRUE(more);
    list.header()->beginRefreshing();
    const auto pull = list.refresh();
    EXPECT_FALSE(arrive(*more, {"late"}, true));
    EXPECT_EQ(list.rows(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(list.footer()->state(), State::Idle);
    EXPECT_TRUE(list.header()->isRefreshing());

    // While the pull runs the footer gets no ticket and is brought in line at once.
    list.footer()->beginRefreshing();
    EXPECT_FALSE(list.loadMore());
    EXPECT_EQ(list.footer()->state(), State::Idle);

    // An answered ticket answers once; a failure of an older generation is not the screen's to
    // show.
    EXPECT_TRUE(arrive(pull, {"b"}, true));
    EXPECT_FALSE(arrive(pull, {"again"}, true));
    EXPECT_FALSE(list.failed(pull));
    EXPECT_FALSE(list.failed(*more));
    EXPECT_EQ(list.rows(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(changes, 2);

    // Dropping ends what runs: a reply still out changes nothing and the header stops.
    list.header()->beginRefreshing();
    const auto dropped = list.refresh();
    list.drop();
    list.apply();
    EXPECT_EQ(list.header()->state(), State::Idle);
    EXPECT_FALSE(arrive(dropped, {"gone"}, true));
    EXPECT_EQ(list.rows(), (std::vector<std::string>{"b"}));
}

// A page operation that answers a refusal through its success block, seen through the one
// block shape: what the list and the screen's failure block get for each answer.
TEST_F(PagedRequestTest, ARefusedPageIsAFailureThatKeepsTheRowsTheCounterAndTheFooter) {
    arrive(list.refresh(), {"a", "b"}, true);
    const auto footerBefore = list.paging().footer();

    struct Answer {
        const char* name;
        bool refresh;
        std::vector<std::string> entries;  // what a refusal may still carry
        bool accepted;
        std::optional<std::string> msg;
        std::vector<std::string> rows;      // the list's rows afterwards
        std::optional<std::optional<std::string>> shown;  // the failure the screen shows
    };
    const std::vector<Answer> answers = {
        {"refused refresh, bare", true, {}, false, std::nullopt, {"a", "b"}, std::optional<std::string>()},
        {"refused refresh with rows", true, {"x"}, false, "不行", {"a", "b"}, std::optional<std::string>("不行")},
        {"refused load-more", false, {}, false, "忙", {"a", "b"}, std::optional<std::string>("忙")},
        {"accepted load-more", false, {"c"}, true, "ok", {"a", "b", "c"}, std::nullopt},
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.name);
        const auto ticket = answer.refresh ? std::optional(list.refresh()) : list.loadMore();
        ASSERT_TRUE(ticket);
        const auto nextBefore = list.paging().nextPage();
        std::optional<std::optional<std::string>> shown;
        auto block = api::OperationRules::refusalFails(
            [&, t = *ticket](const api::Task&, const std::vector<std::string>& entries, bool more) {
                list.arrived(t, entries, more);
            },
            [&, t = *ticket](const std::optional<std::string>& msg) {
                if (list.failed(t)) shown = msg;
            });
        block(api::Task{}, answer.entries, true, answer.accepted, answer.msg);
        EXPECT_EQ(list.rows(), answer.rows);
        EXPECT_EQ(shown, answer.shown);
        if (!answer.accepted) {
            EXPECT_EQ(list.paging().nextPage(), nextBefore) << "a refused page is asked again";
            EXPECT_EQ(list.paging().footer(), footerBefore);
        }
        EXPECT_FALSE(list.isLoading());
    }
}

}  // namespace
