#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/FixtureServer.h"
#include "support/QvTest.h"

namespace ui {
class RefreshControl;
class ScrollView;
class ViewController;
}  // namespace ui

namespace qvtest {

class ScreenTest;

// A list screen that pages ("p" from 1 and "size" 20 in its request's JSON body), as the paging
// contract drives it: where its pages come from, how to show it and how to read what it shows.
// Where the screens' policies differ, the difference is a field here.
struct PagedScreen {
    // How the list learns that no further page exists.
    enum class EndsBy {
        HasNextPage,  // the last page's hasNextPage is false
        EmptyPage,    // a page comes back empty (the list asks one page past the last)
    };
    // The footer once the list has ended.
    enum class AtEnd {
        Hidden,
        NoMoreData,  // it stays and says there is no more
    };

    // Names the case in the test's name (letters and digits).
    std::string name;
    // The API path of the list's pages.
    std::string path;
    // Body fields that tell this list's requests apart from another list's requests to the same
    // path (those are answered with an empty page and not counted).
    std::vector<std::pair<std::string, std::string>> match = {};
    // The reply carrying page `p` of the list: `count` rows, hasNextPage `more`. Rows of
    // different pages are different rows.
    std::function<FixtureServer::Reply(int p, int count, bool more)> page;
    // Shows the screen on the fixture and waits until its first page is answered (the contract
    // answers it, as every page of `path`), then settles.
    std::function<std::shared_ptr<ui::ViewController>(ScreenTest&)> open;
    // The scroll view of the list: pulled to refresh, scrolled to its end for the next page.
    std::function<std::shared_ptr<ui::ScrollView>(ui::ViewController&)> list;
    // How many rows the list shows.
    std::function<std::size_t(ui::ViewController&)> rowsShown;
    // A refresh as the user asks for it; empty: a pull at the top of the list.
    std::function<void(ScreenTest&, ui::ViewController&)> refresh = {};
    // A refresh while a load-more is out, where the load-more's waiting overlay keeps the user
    // from asking one (started in code); empty: as `refresh`.
    std::function<void(ScreenTest&, ui::ViewController&)> refreshOverLoadMore = {};
    EndsBy endsBy = EndsBy::HasNextPage;
    AtEnd atEnd = AtEnd::Hidden;
    // A failed page hides the footer (until a refresh brings it back) instead of keeping it
    // for the next load-more to ask the same page again.
    bool failureHidesFooter = false;
    // The toasts a failed page leaves on the window (the server answers HTTP 500).
    std::vector<std::string> failureToasts = {};
    // The toasts a refused page leaves (the server refuses with kRefusal as its message).
    std::vector<std::string> refusalToasts = {};
    // The waiting overlay's text while a load-more is out; empty: none shows.
    std::string loadMoreOverlay = {};
};

// gtest names a case by its screen.
inline void PrintTo(const PagedScreen& screen, std::ostream* out) { *out << screen.name; }

// Runs the paging rules every list screen keeps against one screen on a ScreenTest fixture,
// through what a user does (pull, scroll to the end) and what the server sees:
// - the first page is asked with "p" 1 and "size" 20; while none has come no footer shows and
//   nothing more is asked;
// - a load-more asks the next page and appends it, a refresh asks page 1 and replaces the rows;
// - a failed or refused page (a refusal carrying an empty page included) keeps the rows and the
//   counter: a failed load-more is asked again by the next one (or, where a failure hides the
//   footer, nothing is asked until a refresh);
// - the last page ends the list: the footer hides or says there is no more, and a scroll to
//   the end asks nothing;
// - no load-more starts while a refresh or another load-more runs, and a load-more overtaken by
//   a refresh is stale: its page, arriving last, is not appended;
// - another list asking the same path (told apart by PagedScreen::match) asks nothing more
//   after the screen opened;
// and after every step no control is left loading, no waiting overlay shows and the toasts are
// the step's.
//
//   class RoomListsTest : public RoomTest, public ::testing::WithParamInterface<qvtest::PagedScreen> {};
//   TEST_P(RoomListsTest, KeepThePagingContract) { qvtest::PagedScreenContract(*this).run(GetParam()); }
//   INSTANTIATE_TEST_SUITE_P(Rooms, RoomListsTest, ::testing::ValuesIn(roomLists()),
//                            qvtest::PagedScreenContract::caseName);
//
// The rules themselves (tickets, generations, policies) are PagedList's and its own test's;
// this checks that a screen wires them to its controls and its requests.
class PagedScreenContract {
public:
    explicit PagedScreenContract(ScreenTest& test) : test_(test) {}

    void run(const PagedScreen& screen);

    // For INSTANTIATE_TEST_SUITE_P: the case's name.
    static std::string caseName(const ::testing::TestParamInfo<PagedScreen>& info) { return info.param.name; }

    // The message of a refused page.
    static constexpr const char* kRefusal = "列表暂不可看";
    // Rows on each page the server has (the list's last page is short).
    static constexpr int kFullPage = 20;
    static constexpr int kLastPageRows = 3;
    static constexpr int kPages = 3;

private:
    enum class Footer { Hidden, Ready, NoMoreData };
    struct Expected {
        std::vector<std::string> asked;  // the pages the step asked, in order
        std::size_t rows = 0;
        Footer footer = Footer::Ready;
        std::vector<std::string> toasts = {};
    };

    void installPages(const PagedScreen& screen);
    static bool isMine(const PagedScreen& screen, const FixtureServer::RecordedRequest& request);
    std::vector<FixtureServer::RecordedRequest> mine(const PagedScreen& screen) const;
    void loadMore(const PagedScreen& screen, ui::ViewController& shown);
    void refresh(const PagedScreen& screen, ui::ViewController& shown, bool overLoadMore = false);
    void answered();
    // Checks what the step since `before` requests of the list led to.
    void expectStep(const PagedScreen& screen, ui::ViewController& shown, std::size_t before,
                    const Expected& expected);
    // Holds the reply to the list's next request, which `start` makes; waits until it is held.
    ::testing::AssertionResult startHeld(const PagedScreen& screen, const std::function<void()>& start);
    // A scroll to the end while a request of the list runs (its posted work run).
    void scrollToEndMeanwhile(const PagedScreen& screen, ui::ViewController& shown);
    void noLoadMoreDuringRefresh(const PagedScreen& screen, ui::ViewController& shown);
    void staleLoadMore(const PagedScreen& screen, ui::ViewController& shown);
    static std::shared_ptr<ui::RefreshControl> control(const ui::ScrollView& list, bool footer);
    static Footer footerShown(const ui::ScrollView& list);

    // The reply the list's next request gets instead of its page (a failure or a refusal);
    // shared with the server's handler, which runs on the server's threads.
    struct Next {
        std::mutex mutex;
        std::optional<FixtureServer::Reply> reply;
    };
    void answerNextWith(FixtureServer::Reply reply);

    ScreenTest& test_;
    std::shared_ptr<Next> next_ = std::make_shared<Next>();
};

}  // namespace qvtest
