// The profile lists that page (the live-start reminders and the followed hosts live now) keep
// the paging contract: qvtest::PagedScreenContract walks each through refreshes, load-mores to
// the last page, failures and a stale page. What is a list's own (its rows, its switches, its
// other list) stays in its screen's test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "SocialFixture.h"
#include "models/profile/NoticeUser.h"
#include "profile/LivingRemindViewController.h"
#include "profile/MyFocusController.h"
#include "support/PagedScreenContract.h"
#include "support/ServerError.h"
#include "ui/TableView.h"

namespace {

using qvtest::PagedScreen;
using qvtest::ScreenTest;

// Counts the rows of section 0 only, converted to size_t for the contract's comparisons; rows in
// any other section of the table are not counted.
std::size_t profileRows(const ui::TableView& table) { return static_cast<std::size_t>(table.numberOfRowsInSection(0)); }

// The ScreenTest the contract hands to open is this fixture, so the callback can cast it back and
// use ProfileTest's showRoot and push.
class ReminderPagingTest : public profiletest::ProfileTest, public ::testing::WithParamInterface<PagedScreen> {
public:
    // Page p starts its ids at 100 * p, so page 1 with 3 rows gives h100 to h102 and page 2 gives
    // h200 onward; rows of different pages never share an id.
    static std::vector<PagedScreen> lists() {
        return {
            {.name = "LiveStartReminders",
             .path = "/confined/getMyLiveStartNotice",
             .page = [](int p, int count, bool more) { return page(jsonTexts(noticeUsers(100 * p, count)), more); },
             .open =
                 [](ScreenTest& test) -> std::shared_ptr<ui::ViewController> {
                     auto& self = static_cast<ReminderPagingTest&>(test);
                     // The root goes in first so the pushed screen sits on top of something and
                     // can go back.
                     self.showRoot();
                     auto screen = self.push(profile::LivingRemindViewController::make());
                     // The screen asks for its first page on opening; waiting for that reply and
                     // settling means the contract starts from a shown first page.
                     EXPECT_TRUE(self.awaitReplies(1));
                     self.settle();
                     return screen;
                 },
             .list =
                 [](ui::ViewController& screen) {
                     return dynamic_cast<profile::LivingRemindViewController&>(screen).tableView();
                 },
             .rowsShown =
                 [](ui::ViewController& screen) {
                     return profileRows(*dynamic_cast<profile::LivingRemindViewController&>(screen).tableView());
                 },
             .failureToasts = {qvtest::ServerError::kText},
             .refusalToasts = {qvtest::PagedScreenContract::kRefusal}},
        };
    }

private:
    // Builds count users numbered first to first + count - 1, each with its own id, name and
    // avatar URL; a count of 0 gives an empty list.
    static std::vector<profile::NoticeUser> noticeUsers(int first, int count) {
        std::vector<profile::NoticeUser> list;
        for (int n = first; n < first + count; ++n) {
            profile::NoticeUser user;
            user.userId = "h" + std::to_string(n);
            user.name = "主播" + std::to_string(n);
            user.avatar = "http://127.0.0.1/images/avatar-h" + std::to_string(n) + ".png";
            list.push_back(user);
        }
        return list;
    }
};

// The contract runs every step against the entry GetParam picks, with this fixture as the screen
// test.
TEST_P(ReminderPagingTest, KeepsThePagingContract) { qvtest::PagedScreenContract(*this).run(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Profile, ReminderPagingTest, ::testing::ValuesIn(ReminderPagingTest::lists()),
                         qvtest::PagedScreenContract::caseName);

// Built on SocialTest rather than ProfileTest, which supplies openFollows and the list path.
class FollowListPagingTest : public socialtest::SocialTest, public ::testing::WithParamInterface<PagedScreen> {
public:
    // Only requests carrying the .match parameters are answered with the contract's pages, so the
    // all list's own request is left to the fixture.
    static std::vector<PagedScreen> lists() {
        return {
            // The list shown first; the all list is asked (with "live" "false") on its first visit.
            {.name = "FollowedLiveNow",
             .path = socialtest::kListPath,
             .match = {{"live", "true"}},
             .page = [](int p, int count, bool more) { return page(users(100 * p, count), more); },
             .open = [](ScreenTest& test) { return static_cast<FollowListPagingTest&>(test).openFollows(); },
             .list = [](ui::ViewController& screen) { return dynamic_cast<profile::MyFocusController&>(screen).livingTableView(); },
             .rowsShown =
                 [](ui::ViewController& screen) {
                     // Counts the live table alone; rows of the all list never reach this count.
                     return profileRows(*dynamic_cast<profile::MyFocusController&>(screen).livingTableView());
                 },
             .failureToasts = {qvtest::ServerError::kText},
             .refusalToasts = {qvtest::PagedScreenContract::kRefusal}},
        };
    }
};

TEST_P(FollowListPagingTest, KeepsThePagingContract) { qvtest::PagedScreenContract(*this).run(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Profile, FollowListPagingTest, ::testing::ValuesIn(FollowListPagingTest::lists()),
                         qvtest::PagedScreenContract::caseName);

}  // namespace
