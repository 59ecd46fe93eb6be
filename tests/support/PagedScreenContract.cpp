/*
 * Drives one paged list screen through a scripted series of user actions against the fixture
 * server and checks, after each one, what was asked and what is shown. installPages registers a
 * handler for the screen's path. It serves prebuilt pages by the request body's "p", unless
 * answerNextWith has left a one-shot reply in the shared Next slot. run opens the screen on a
 * failed first page, walks a step table shaped by the screen's policy fields, then runs the two
 * held-reply scenarios. Each step is an act (loadMore or refresh), then answered, then expectStep
 * over the requests made since a count taken before the act.
 */
#include "support/PagedScreenContract.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <utility>

#include "support/RefreshDriver.h"
#include "support/ScreenTest.h"
#include "support/WidgetFinder.h"
#include "ui/LoadingHud.h"
#include "ui/RefreshControl.h"
#include "ui/ScrollView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace qvtest {

namespace {

using Reply = FixtureServer::Reply;

// The toasts shown anywhere in `view`'s tree.
void collectToastTexts(const ui::View& view, std::vector<std::string>& out) {
    // Depth first, so toasts are listed in view-tree order, parent before children.
    for (const auto& text : WidgetFinder::toastTexts(view)) out.push_back(text);
    for (const auto& sub : view.subviews()) collectToastTexts(*sub, out);
}

}  // namespace

void PagedScreenContract::installPages(const PagedScreen& screen) {
    // Built here, on the test's thread; the handler only picks one.
    std::map<int, Reply> pages;
    const bool byEmptyPage = screen.endsBy == PagedScreen::EndsBy::EmptyPage;
    // With kPages 3, pages 1 and 2 have 20 rows, page 3 has 3 and page 4 has none. Under
    // HasNextPage, more is true only for pages 1 and 2. Under EmptyPage, more is true for pages 1
    // to 3 and false only for page 4.
    for (int p = 1; p <= kPages + 1; ++p) {
        const int count = p < kPages ? kFullPage : p == kPages ? kLastPageRows : 0;
        pages.emplace(p, screen.page(p, count, byEmptyPage ? count > 0 : p < kPages));
    }
    // Answers other lists' requests and any page number outside the map.
    const Reply empty = screen.page(kPages + 1, 0, false);
    // The handler copies the screen, the pages and the empty reply, and holds next_ by shared
    // pointer. It runs on the server's threads and so never touches the contract object.
    test_.server.onRequest(ScreenTest::api(screen.path), [screen, pages, empty, next = next_](
                                                             const FixtureServer::RecordedRequest& request) {
        // Another list's request gets the empty page before the one-shot slot is read, so a
        // failure queued for this list is never spent on it.
        if (!isMine(screen, request)) return empty;
        {
            std::lock_guard<std::mutex> lock(next->mutex);
            // std::exchange empties the slot as it takes the reply, so a failure or refusal
            // answers exactly one request.
            if (next->reply) return *std::exchange(next->reply, std::nullopt);
        }
        const auto p = ScreenTest::bodyField(request, "p");
        // A missing or non-numeric "p" gives 0 through atoi, finds nothing, and gets the empty
        // page.
        const auto it = p ? pages.find(std::atoi(p->c_str())) : pages.end();
        return it == pages.end() ? empty : it->second;
    });
}

void PagedScreenContract::answerNextWith(FixtureServer::Reply reply) {
    std::lock_guard<std::mutex> lock(next_->mutex);
    next_->reply = std::move(reply);
}

// Every match pair must equal the body field; an empty match counts every request to the path as
// this list's.
bool PagedScreenContract::isMine(const PagedScreen& screen, const FixtureServer::RecordedRequest& request) {
    for (const auto& [key, value] : screen.match) {
        if (ScreenTest::bodyField(request, key) != value) return false;
    }
    return true;
}

std::vector<FixtureServer::RecordedRequest> PagedScreenContract::mine(const PagedScreen& screen) const {
    std::vector<FixtureServer::RecordedRequest> out;
    for (const auto& request : test_.requestsTo(screen.path)) {
        if (isMine(screen, request)) out.push_back(request);
    }
    return out;
}

void PagedScreenContract::answered() {
    // The action's request (if any) is out once the posted work has run; wait for every reply
    // under way (held ones aside).
    test_.advance(0.1);
    // Waits for as many replies as the server has seen requests, so no reply of this step arrives
    // during the checks.
    EXPECT_TRUE(test_.awaitReplies(test_.server.requestCount()));
    test_.settle();
}

void PagedScreenContract::loadMore(const PagedScreen& screen, ui::ViewController& shown) {
    auto list = screen.list(shown);
    ASSERT_TRUE(list);
    // From the top, as a user comes back to the list's end.
    list->setContentOffset({0, 0});
    RefreshDriver::scrollFooterIntoView(list);
}

void PagedScreenContract::refresh(const PagedScreen& screen, ui::ViewController& shown, bool overLoadMore) {
    // overLoadMore picks refreshOverLoadMore only when the screen sets it. Otherwise the screen's
    // own refresh is used, and failing both, a pull at the top of the list.
    if (overLoadMore && screen.refreshOverLoadMore) {
        screen.refreshOverLoadMore(test_, shown);
        return;
    }
    if (screen.refresh) {
        screen.refresh(test_, shown);
        return;
    }
    auto list = screen.list(shown);
    ASSERT_TRUE(list);
    list->setContentOffset({0, 0});
    ASSERT_TRUE(RefreshDriver::pullToRefresh(list));
}

// Searches only direct subviews of the scroll view and returns the first control of the wanted
// kind, or null.
std::shared_ptr<ui::RefreshControl> PagedScreenContract::control(const ui::ScrollView& list, bool footer) {
    const auto kind = footer ? ui::RefreshControl::Kind::AutoFooter : ui::RefreshControl::Kind::Header;
    for (const auto& sub : list.subviews()) {
        auto refresh = std::dynamic_pointer_cast<ui::RefreshControl>(sub);
        if (refresh && refresh->kind() == kind) return refresh;
    }
    return nullptr;
}

PagedScreenContract::Footer PagedScreenContract::footerShown(const ui::ScrollView& list) {
    const auto footer = control(list, true);
    // A list with no footer control counts as hidden.
    if (!footer || footer->isHidden()) return Footer::Hidden;
    return footer->state() == ui::RefreshControl::State::NoMoreData ? Footer::NoMoreData : Footer::Ready;
}

void PagedScreenContract::expectStep(const PagedScreen& screen, ui::ViewController& shown, std::size_t before,
                                     const Expected& expected) {
    const auto requests = mine(screen);
    std::vector<std::string> asked;
    // Only requests made since `before` belong to this step. One without "p" shows as "-", so it
    // still appears and fails the comparison.
    for (std::size_t i = before; i < requests.size(); ++i) {
        asked.push_back(ScreenTest::bodyField(requests[i], "p").value_or("-"));
        EXPECT_EQ(ScreenTest::bodyField(requests[i], "size"), "20");
    }
    EXPECT_EQ(asked, expected.asked) << "the pages asked";
    EXPECT_EQ(screen.rowsShown(shown), expected.rows) << "the rows shown";
    const auto list = screen.list(shown);
    ASSERT_TRUE(list);
    // Indexed by Footer's order (Hidden, Ready, NoMoreData); comparing names makes a failure print
    // words instead of numbers.
    const char* names[] = {"hidden", "ready", "no more data"};
    EXPECT_STREQ(names[static_cast<int>(footerShown(*list))], names[static_cast<int>(expected.footer)])
        << "the footer";
    for (const bool footer : {false, true}) {
        const auto refresh = control(*list, footer);
        EXPECT_FALSE(refresh && refresh->isRefreshing()) << (footer ? "the footer" : "the header") << " still loads";
    }
    EXPECT_FALSE(WidgetFinder::hud(shown.view())) << "a waiting overlay still shows";
    std::vector<std::string> toasts;
    collectToastTexts(*test_.appWindow(), toasts);
    EXPECT_EQ(toasts, expected.toasts) << "the toasts";
    // Runs out this step's toasts so the next step's toast list starts empty.
    test_.advance(2.5);  // the toasts run out
}

::testing::AssertionResult PagedScreenContract::startHeld(const PagedScreen& screen, const std::function<void()>& start) {
    // The hold is set before start so the very request it makes is caught; the advance lets posted
    // work send it.
    test_.holdReplies(screen.path, 1);
    start();
    test_.advance(0.1);
    return test_.awaitHeld(screen.path, 1);
}

void PagedScreenContract::scrollToEndMeanwhile(const PagedScreen& screen, ui::ViewController& shown) {
    loadMore(screen, shown);
    test_.advance(0.1);
    // runUntilIdle lets any load-more the scroll might start go out before the step is checked.
    test_.runUntilIdle();
}

void PagedScreenContract::staleLoadMore(const PagedScreen& screen, ui::ViewController& shown) {
    SCOPED_TRACE("a load-more overtaken by a refresh: its page, arriving last, is not appended");
    // The list starts here on page 1 with 20 rows, left by the preceding refresh. The held
    // load-more asks page 2 and the refresh asks page 1. Page 2 is then released and must not be
    // appended, so 20 rows remain.
    const auto before = mine(screen).size();
    ASSERT_TRUE(startHeld(screen, [&] { loadMore(screen, shown); }));
    const auto overlay = WidgetFinder::hud(shown.view());
    // No overlay reads as an empty text, which matches a screen whose loadMoreOverlay is empty.
    EXPECT_EQ(overlay ? overlay->text() : "", screen.loadMoreOverlay) << "the overlay of a load-more";
    // A second scroll to the end while the first load-more runs asks nothing.
    scrollToEndMeanwhile(screen, shown);
    refresh(screen, shown, true);
    answered();
    // Released only after the refresh was answered, so page 2 is the last reply to arrive.
    ASSERT_TRUE(test_.releaseInOrder({ScreenTest::held(screen.path, 1)}));
    test_.settle();
    expectStep(screen, shown, before, {{"2", "1"}, kFullPage, Footer::Ready});
    SCOPED_TRACE("and the next load-more asks page 2 again");
    const auto then = mine(screen).size();
    loadMore(screen, shown);
    answered();
    expectStep(screen, shown, then, {{"2"}, 2 * kFullPage, Footer::Ready});
}

void PagedScreenContract::noLoadMoreDuringRefresh(const PagedScreen& screen, ui::ViewController& shown) {
    SCOPED_TRACE("while a refresh runs, a scroll to the end asks nothing");
    const auto before = mine(screen).size();
    ASSERT_TRUE(startHeld(screen, [&] { refresh(screen, shown); }));
    scrollToEndMeanwhile(screen, shown);
    ASSERT_TRUE(test_.releaseInOrder({ScreenTest::held(screen.path, 1)}));
    answered();
    expectStep(screen, shown, before, {{"1"}, kFullPage, Footer::Ready});
}

void PagedScreenContract::run(const PagedScreen& screen) {
    installPages(screen);
    // The next request of this list gets HTTP 500.
    const auto fail = [&] { answerNextWith(Reply::json("down", 500)); };
    const auto refuse = [&] {
        // A refusal that carries an empty page: it must not be taken for the list's end.
        auto refusal = ScreenTest::refused(kRefusal);
        // The refusal carries an empty dataList and hasNextPage false. A screen that read it as a
        // page would end the list, which the step's Ready or afterFailure footer would catch.
        refusal.body = std::string(R"({"success":false,"code":1,"msg":")") + kRefusal +
                       R"(","data":{"dataList":[],"hasNextPage":false}})";
        answerNextWith(refusal);
    };
    const Footer end = screen.atEnd == PagedScreen::AtEnd::NoMoreData ? Footer::NoMoreData : Footer::Hidden;
    const Footer afterFailure = screen.failureHidesFooter ? Footer::Hidden : Footer::Ready;
    const bool byEmptyPage = screen.endsBy == PagedScreen::EndsBy::EmptyPage;
    const std::size_t full = kFullPage;
    // 2 * 20 + 3 = 43 rows once every page is in.
    const std::size_t all = 2 * full + kLastPageRows;

    std::shared_ptr<ui::ViewController> shown;
    {
        SCOPED_TRACE("a failed first page: no rows, no footer");
        fail();
        shown = screen.open(test_);
        ASSERT_TRUE(shown);
        expectStep(screen, *shown, 0, {{"1"}, 0, Footer::Hidden, screen.failureToasts});
    }
    // Requests from other lists to the same path, counted once the screen is open; the count must
    // not grow by the end.
    const auto others = test_.requestsTo(screen.path).size() - mine(screen).size();
    enum class Act { More, Refresh };
    enum class Answer { Page, Failed, Refused };
    struct Step {
        const char* what;
        Act act;
        Answer answer;
        Expected expected;
    };
    // Traced counter: refresh gives page 1 with 20 rows, load-more gives page 2 with 40. The
    // refused refresh asks page 1 but keeps 40 rows and the counter at 2.
    std::vector<Step> steps = {
        {"before any page a scroll to the end asks nothing", Act::More, Answer::Page, {{}, 0, Footer::Hidden}},
        {"a refresh asks page 1", Act::Refresh, Answer::Page, {{"1"}, full, Footer::Ready}},
        {"a load-more asks page 2 and appends it", Act::More, Answer::Page, {{"2"}, 2 * full, Footer::Ready}},
        {"a refused refresh keeps the rows",
         Act::Refresh,
         Answer::Refused,
         {{"1"}, 2 * full, afterFailure, screen.refusalToasts}},
    };
    // Where a failure hides the footer, nothing is asked until a refresh has brought it back.
    const auto backAfterFailure = [&] {
        if (!screen.failureHidesFooter) return;
        steps.push_back({"with the footer hidden nothing is asked", Act::More, Answer::Page, {{}, 2 * full, Footer::Hidden}});
        steps.push_back({"a refresh brings the footer back", Act::Refresh, Answer::Page, {{"1"}, full, Footer::Ready}});
        steps.push_back({"and page 2 again", Act::More, Answer::Page, {{"2"}, 2 * full, Footer::Ready}});
    };
    backAfterFailure();
    // Page 3, not 2: the refused refresh left the counter where it was.
    steps.push_back({"a failed load-more keeps the rows",
                     Act::More,
                     Answer::Failed,
                     {{"3"}, 2 * full, afterFailure, screen.failureToasts}});
    backAfterFailure();
    steps.push_back({"the next load-more asks the failed page again; it is the last",
                     Act::More,
                     Answer::Page,
                     {{"3"}, all, byEmptyPage ? Footer::Ready : end}});
    // Under EmptyPage, page 3's more is still true and the footer stays ready, so page 4, arriving
    // empty, ends the list.
    if (byEmptyPage) {
        steps.push_back({"an empty page past the last ends the list", Act::More, Answer::Page, {{"4"}, all, end}});
    }
    steps.push_back({"at the end nothing is asked", Act::More, Answer::Page, {{}, all, end}});
    steps.push_back({"a refresh asks page 1 and replaces the rows", Act::Refresh, Answer::Page, {{"1"}, full, Footer::Ready}});

    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const auto before = mine(screen).size();
        // The one-shot reply is queued before the act so the act's own request takes it.
        if (step.answer == Answer::Failed) fail();
        if (step.answer == Answer::Refused) refuse();
        if (step.act == Act::More) {
            loadMore(screen, *shown);
        } else {
            refresh(screen, *shown);
        }
        answered();
        expectStep(screen, *shown, before, step.expected);
        // Later steps build on this one's rows and counter, so a fatal failure stops the walk.
        if (::testing::Test::HasFatalFailure()) return;
    }
    noLoadMoreDuringRefresh(screen, *shown);
    staleLoadMore(screen, *shown);
    EXPECT_EQ(test_.requestsTo(screen.path).size() - mine(screen).size(), others) << "the other list asked again";
}

}  // namespace qvtest
