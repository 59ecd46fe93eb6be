// PagedList: which page a list asks, where its counter and footer stand, and which replies may
// change its rows, walked as event sequences per policy; and how it sets a list's controls.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "widgets/PagedList.h"
#include "support/UiTest.h"
#include "ui/RefreshControl.h"
#include "ui/ScrollView.h"

namespace {

using widgets::PagedList;
using Footer = PagedList::Footer;
using Rows = PagedList::Rows;

// The four events a case can feed a list. Refresh and LoadMore ask for a page and may hand out a
// ticket; Arrive and Fail answer a ticket that was handed out earlier.
enum class Op { Refresh, LoadMore, Arrive, Fail };

// One event and what must hold after it. Refresh and LoadMore keep their ticket under `ticket`
// and expect `asked` (the page, or none for no ticket); Arrive and Fail answer the ticket kept
// under `ticket` and expect `rows`.
struct PagingStep {
    Op op;
    int ticket = 0;
    std::optional<std::int64_t> asked;
    // This is the row count an Arrive reports to arrived(). A count of 0 is what the NonEmptyReply
    // case uses to end the list.
    std::size_t count = 20;
    bool hasNext = true;
    // The outcome an Arrive or Fail must return. Refresh and LoadMore steps never check it, so
    // their helpers leave it at Keep.
    Rows rows = Rows::Keep;
    // These are the nextPage() and footer() values expected after the step. They are checked after
    // every step, including a LoadMore that got no ticket.
    std::int64_t next = 1;
    Footer footer = Footer::Hidden;
};

// The arguments follow the PagingStep fields in order: op, ticket, asked, count, hasNext, rows,
// next, footer. asked is always 1 here, but the loop checks a refresh's page against 1 directly
// rather than reading it.
PagingStep refresh(int t, std::int64_t next, Footer footer) { return {Op::Refresh, t, 1, 0, false, Rows::Keep, next, footer}; }
// Ticket 0 with asked empty marks a load-more that must be refused. No Arrive or Fail ever answers
// ticket 0.
PagingStep more(int t, std::optional<std::int64_t> asked, std::int64_t next, Footer footer) {
    return {Op::LoadMore, t, asked, 0, false, Rows::Keep, next, footer};
}
PagingStep arrive(int t, std::size_t count, bool hasNext, Rows rows, std::int64_t next, Footer footer) {
    return {Op::Arrive, t, std::nullopt, count, hasNext, rows, next, footer};
}
// A failure is always expected to keep the rows; only the counter and the footer vary with the
// policy.
PagingStep fail(int t, std::int64_t next, Footer footer) {
    return {Op::Fail, t, std::nullopt, 0, false, Rows::Keep, next, footer};
}

// One named policy and its event sequence. Each case runs on its own new PagedList.
struct Case {
    std::string name;
    PagedList::Policy policy;
    std::vector<PagingStep> steps;
};

// Turns a footer into text, so EXPECT_STREQ prints a readable name on a mismatch. "?" covers any
// value outside the three listed.
const char* footerName(Footer f) {
    switch (f) {
        case Footer::Hidden: return "Hidden";
        case Footer::Ready: return "Ready";
        case Footer::NoMoreData: return "NoMoreData";
    }
    return "?";
}

// Sets the four rule fields of a default Policy, one for each knob the cases vary.
PagedList::Policy policy(PagedList::Advance advance, PagedList::MoreBy moreBy, PagedList::AtEnd atEnd,
                         PagedList::OnFailure onFailure) {
    PagedList::Policy p;
    p.advance = advance;
    p.moreBy = moreBy;
    p.atEnd = atEnd;
    p.onFailure = onFailure;
    return p;
}

// Each case replays its steps on one list and compares the counter and the footer after every
// step. The two SCOPED_TRACE lines make a failure name both the case and the step index.
TEST(PagedListTest, EventSequencesPerPolicyGiveThePageAskedTheCounterAndTheFooter) {
    using A = PagedList::Advance;
    using M = PagedList::MoreBy;
    using E = PagedList::AtEnd;
    using F = PagedList::OnFailure;
    const PagedList::Policy plain;  // the room lists: advance always, footer by hasNextPage, hidden at the end
    // Trace of the first case. Refresh ticket 1 asks page 1; the counter is 1 and the footer
    // hidden, and a load-more during it gets no ticket. 20 rows with hasNext give Replace, counter
    // 2 and footer Ready. The load-more then asks page 2, and its reply appends and moves the
    // counter to 3. Page 3 brings 4 rows without hasNext, so it appends, the counter goes to 4 and
    // the plain policy hides the footer; after that, load-more is refused.
    const std::vector<Case> cases = {
        {"pages follow each other until hasNextPage is false",
         plain,
         {refresh(1, 1, Footer::Hidden), more(0, std::nullopt, 1, Footer::Hidden),
          arrive(1, 20, true, Rows::Replace, 2, Footer::Ready), more(2, 2, 2, Footer::Ready),
          arrive(2, 20, true, Rows::Append, 3, Footer::Ready), more(3, 3, 3, Footer::Ready),
          arrive(3, 4, false, Rows::Append, 4, Footer::Hidden), more(0, std::nullopt, 4, Footer::Hidden)}},
        {"a failed refresh leaves the counter and the rows, so page 1 is not appended again",
         plain,
         {refresh(1, 1, Footer::Hidden), arrive(1, 20, true, Rows::Replace, 2, Footer::Ready),
          more(2, 2, 2, Footer::Ready), arrive(2, 20, true, Rows::Append, 3, Footer::Ready),
          refresh(3, 3, Footer::Ready), fail(3, 3, Footer::Ready), more(4, 3, 3, Footer::Ready)}},
        {"a failed first refresh keeps the footer hidden",
         plain,
         {refresh(1, 1, Footer::Hidden), fail(1, 1, Footer::Hidden), more(0, std::nullopt, 1, Footer::Hidden)}},
        {"a failed load-more is asked again",
         plain,
         {refresh(1, 1, Footer::Hidden), arrive(1, 20, true, Rows::Replace, 2, Footer::Ready),
          more(2, 2, 2, Footer::Ready), fail(2, 2, Footer::Ready), more(3, 2, 2, Footer::Ready),
          arrive(3, 20, true, Rows::Append, 3, Footer::Ready)}},
        {"a load-more answered after a newer refresh is dropped; none starts during the refresh",
         plain,
         {refresh(1, 1, Footer::Hidden), arrive(1, 20, true, Rows::Replace, 2, Footer::Ready),
          more(2, 2, 2, Footer::Ready), refresh(3, 2, Footer::Ready), more(0, std::nullopt, 2, Footer::Ready),
          arrive(2, 20, true, Rows::Keep, 2, Footer::Ready), arrive(3, 20, false, Rows::Replace, 2, Footer::Hidden)}},
        {"a failed load-more after a newer refresh changes nothing either",
         plain,
         {refresh(1, 1, Footer::Hidden), arrive(1, 20, true, Rows::Replace, 2, Footer::Ready),
          more(2, 2, 2, Footer::Ready), refresh(3, 2, Footer::Ready), fail(2, 2, Footer::Ready),
          arrive(3, 20, true, Rows::Replace, 2, Footer::Ready), more(4, 2, 2, Footer::Ready)}},
        {"a second load-more waits for the first",
         plain,
         {refresh(1, 1, Footer::Hidden), arrive(1, 20, true, Rows::Replace, 2, Footer::Ready),
          more(2, 2, 2, Footer::Ready), more(0, std::nullopt, 2, Footer::Ready),
          arrive(2, 20, true, Rows::Append, 3, Footer::Ready), more(3, 3, 3, Footer::Ready)}},
        {"an older refresh answered after a newer one changes nothing",
         plain,
         {refresh(1, 1, Footer::Hidden), refresh(2, 1, Footer::Hidden),
          arrive(2, 3, false, Rows::Replace, 2, Footer::Hidden), arrive(1, 20, true, Rows::Keep, 2, Footer::Hidden),
          more(0, std::nullopt, 2, Footer::Hidden)}},
        {"two pulls leave one page 1 when the older answers first",
         plain,
         {refresh(1, 1, Footer::Hidden), refresh(2, 1, Footer::Hidden),
          arrive(1, 20, true, Rows::Keep, 1, Footer::Hidden), arrive(2, 20, true, Rows::Replace, 2, Footer::Ready)}},
        {"advance only with hasNextPage, no-more-data at the end",
         policy(A::WithNextPage, M::HasNextPage, E::NoMoreData, F::KeepFooter),
         {refresh(1, 1, Footer::Hidden), arrive(1, 20, true, Rows::Replace, 2, Footer::Ready),
          more(2, 2, 2, Footer::Ready), arrive(2, 20, false, Rows::Append, 2, Footer::NoMoreData),
          more(0, std::nullopt, 2, Footer::NoMoreData), refresh(3, 2, Footer::NoMoreData),
          arrive(3, 20, true, Rows::Replace, 2, Footer::Ready)}},
        {"the footer follows an empty reply where replies carry no hasNextPage",
         policy(A::Always, M::NonEmptyReply, E::NoMoreData, F::KeepFooter),
         {refresh(1, 1, Footer::Hidden), arrive(1, 20, false, Rows::Replace, 2, Footer::Ready),
          more(2, 2, 2, Footer::Ready), arrive(2, 0, true, Rows::Append, 3, Footer::NoMoreData)}},
        {"a failure hides the footer where the list says so",
         policy(A::Always, M::HasNextPage, E::Hide, F::HideFooter),
         {refresh(1, 1, Footer::Hidden), arrive(1, 20, true, Rows::Replace, 2, Footer::Ready),
          more(2, 2, 2, Footer::Ready), fail(2, 2, Footer::Hidden), more(0, std::nullopt, 2, Footer::Hidden),
          refresh(3, 2, Footer::Hidden), arrive(3, 20, true, Rows::Replace, 2, Footer::Ready)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PagedList list(c.policy);
        // Maps a case's ticket number to the Ticket the list issued. This lets a later step answer
        // an older ticket after newer ones were handed out, as the stale-reply cases need.
        std::map<int, PagedList::Ticket> tickets;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const PagingStep& s = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            switch (s.op) {
                case Op::Refresh: {
                    // A refresh always asks page 1 whatever the counter says. The counter is
                    // rewritten only when the reply lands, which is why the failed refresh in the
                    // second case leaves it at 3.
                    const auto t = list.refresh();
                    EXPECT_EQ(t.page, 1);
                    EXPECT_EQ(t.kind, PagedList::Kind::Refresh);
                    tickets[s.ticket] = t;
                    break;
                }
                case Op::LoadMore: {
                    const auto t = list.loadMore();
                    // A refused load-more yields an empty optional, which is compared against
                    // asked being empty.
                    EXPECT_EQ(t ? std::optional<std::int64_t>(t->page) : std::nullopt, s.asked);
                    // Only an issued ticket is kept, so ticket 0 never enters the map.
                    if (t) tickets[s.ticket] = *t;
                    break;
                }
                case Op::Arrive:
                case Op::Fail: {
                    // ASSERT returns from the whole test function, so a step that names an unknown
                    // ticket also ends every remaining case.
                    ASSERT_TRUE(tickets.count(s.ticket)) << "no ticket " << s.ticket;
                    const auto outcome = s.op == Op::Arrive ? list.arrived(tickets[s.ticket], s.count, s.hasNext)
                                                            : list.failed(tickets[s.ticket]);
                    // The outcomes are compared as integers, so a mismatch prints the enum's
                    // numeric value.
                    EXPECT_EQ(static_cast<int>(outcome.rows), static_cast<int>(s.rows));
                    break;
                }
            }
            EXPECT_EQ(list.nextPage(), s.next);
            EXPECT_STREQ(footerName(list.footer()), footerName(s.footer));
        }
    }
}

// A reply counts as current only the first time its ticket is answered. isRefreshing and
// isLoadingMore report whether a request of each kind is running.
TEST(PagedListTest, ATicketAnswersOnceAndTellsWhetherItWasCurrent) {
    PagedList list;
    const auto first = list.refresh();
    EXPECT_TRUE(list.isRefreshing());
    const auto outcome = list.arrived(first, 20, true);
    EXPECT_TRUE(outcome.current);
    EXPECT_FALSE(list.isRefreshing());
    // The same reply handed back twice (or a failure after it) changes nothing.
    EXPECT_FALSE(list.arrived(first, 20, true).current);
    EXPECT_FALSE(list.failed(first).current);
    // The repeated reply did not advance the counter: page 1 answered once gives 2, not 3.
    EXPECT_EQ(list.nextPage(), 2);

    const auto more = list.loadMore();
    ASSERT_TRUE(more);
    EXPECT_TRUE(list.isLoadingMore());
    // A new request gets a ticket unequal to the earlier one, even though the earlier one was
    // already answered.
    EXPECT_NE(*more, first);
    // Failing the running load-more is a current answer, and it ends the loading state.
    EXPECT_TRUE(list.failed(*more).current);
    EXPECT_FALSE(list.isLoadingMore());
}

// The static merge returns true only when it changed the rows. Append with {3} turns {1, 2} into
// {1, 2, 3}; Keep ignores {9} and returns false; Replace with {7} leaves {7}.
TEST(PagedListTest, MergeReplacesAppendsOrKeepsTheScreensRows) {
    std::vector<int> rows{1, 2};
    EXPECT_TRUE(PagedList::merge(Rows::Append, rows, std::vector<int>{3}));
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(PagedList::merge(Rows::Keep, rows, std::vector<int>{9}));
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(PagedList::merge(Rows::Replace, rows, std::vector<int>{7}));
    EXPECT_EQ(rows, (std::vector<int>{7}));
}

// The controls of a list, as a screen installs them on its collection or table.
class PagedListControlsTest : public UiTest {
protected:
    // Puts a 320 by 480 scroll view in the test window, with a header installed under the
    // fixture's name and an automatic footer. These are the pair of controls applyTo drives below.
    void SetUp() override {
        UiTest::SetUp();
        scroll = ui::ScrollView::make({0, 0, 320, 480});
        window()->addSubview(scroll);
        header = ui::RefreshControl::installHeader(scroll, "PagedListControlsTest");
        footer = ui::RefreshControl::installAutoFooter(scroll);
    }
    // The scroll view, with both controls on it, leaves the window before the base teardown runs.
    void TearDown() override {
        scroll->removeFromSuperview();
        UiTest::TearDown();
    }

    std::shared_ptr<ui::ScrollView> scroll;
    std::shared_ptr<ui::RefreshControl> header;
    std::shared_ptr<ui::RefreshControl> footer;
};

// applyTo sets each control from the list's state. A control in its loading state stays there
// while a request of its own kind runs, and goes back to Idle once none does.
TEST_F(PagedListControlsTest, EachControlLeavesItsLoadingStateOnlyWhenNoRequestOfItsKindRuns) {
    // With atEnd set to NoMoreData, the last page leaves the footer shown in its no-more-data
    // state instead of hiding it, as checked after the second refresh lands.
    PagedList::Policy noMore;
    noMore.atEnd = PagedList::AtEnd::NoMoreData;
    PagedList list(noMore);

    // The header is put into loading by hand, as a pull would; applyTo leaves it loading while the
    // refresh runs.
    header->beginRefreshing();
    const auto first = list.refresh();
    list.applyTo(header.get(), footer.get());
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_TRUE(footer->isHidden()) << "hidden until the first page";

    // 20 rows with a further page end the refresh, so the header goes idle and the footer appears.
    list.arrived(first, 20, true);
    list.applyTo(header.get(), footer.get());
    EXPECT_EQ(header->state(), ui::RefreshControl::State::Idle);
    EXPECT_FALSE(footer->isHidden());

    // A load-more, then a pull: the load-more's late reply ends the footer's loading, not the
    // header's.
    footer->beginRefreshing();
    const auto more = list.loadMore();
    ASSERT_TRUE(more);
    header->beginRefreshing();
    const auto second = list.refresh();
    // The overtaken load-more's reply changes no row. Even so, applyTo returns the footer to Idle
    // because no load-more runs now, while the header stays loading for the unanswered refresh
    // second.
    list.arrived(*more, 20, true);
    list.applyTo(header.get(), footer.get());
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(footer->state(), ui::RefreshControl::State::Idle);

    // The footer asks while the refresh runs: no ticket, and it stops loading.
    footer->beginRefreshing();
    // Passing the footer lets loadMore take it out of loading itself when it hands out no ticket,
    // with no applyTo call.
    EXPECT_FALSE(list.loadMore(footer.get()));
    EXPECT_EQ(footer->state(), ui::RefreshControl::State::Idle);

    // 5 rows and no next page end the list. Under this policy the footer stays visible in
    // NoMoreData.
    list.arrived(second, 5, false);
    list.applyTo(header.get(), footer.get());
    EXPECT_EQ(header->state(), ui::RefreshControl::State::Idle);
    EXPECT_EQ(footer->state(), ui::RefreshControl::State::NoMoreData);
    EXPECT_FALSE(footer->isHidden());

    // A refresh with a further page wakes the footer from no-more-data.
    const auto third = list.refresh();
    list.arrived(third, 20, true);
    list.applyTo(header.get(), footer.get());
    EXPECT_EQ(footer->state(), ui::RefreshControl::State::Idle);
    EXPECT_FALSE(footer->isHidden());
}

}  // namespace
