// Choosing a host for a want order: the options screen, the chooser's request and paging, the
// host cell's live and gender states, and the pick's way back to the form.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WantOrderFixture.h"
#include "models/profile/FocusUser.h"
#include "shell/BaseViewController.h"
#include "shell/ToolMethod.h"
#include "support/RefreshDriver.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/RefreshControl.h"
#include "ui/TableViewCell.h"

using qvtest::FixtureServer;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;
using tasks::ChooseHostCell;
using tasks::ChooseHostViewController;
using namespace wantordertest;

namespace {

// Builds followed user number n, with n in its id, name, avatar and sign line, so host(2) has id
// "h2" and name "主播2". Live defaults to "1" and gender to 1, which the cases below show as an
// enabled choose button and the "man-red" image.
profile::FocusUser host(int n, std::optional<std::string> live = "1", std::int64_t gender = 1) {
    profile::FocusUser u;
    u.userId = "h" + std::to_string(n);
    u.name = "主播" + std::to_string(n);
    u.avatar = "http://127.0.0.1/images/avatar-" + std::to_string(n) + ".png";
    u.signLine = "签名" + std::to_string(n);
    u.gender = gender;
    u.live = std::move(live);
    return u;
}
// Gives count consecutive default hosts starting at first; hosts(1, 3) gives h1, h2 and h3.
std::vector<profile::FocusUser> hosts(int first, int count) {
    std::vector<profile::FocusUser> out;
    for (int i = 0; i < count; ++i) out.push_back(host(first + i));
    return out;
}

class ChooseHostTest : public WantOrderTest {
protected:
    void scriptPage(const std::vector<profile::FocusUser>& users, bool hasNext) {
        // Scripts users as the follow path's reply page; hasNext says whether a further page is
        // announced.
        server.replyOnce(api(kFollowPath), page(jsonTexts(users), hasNext));
    }
    // A chooser opened from a form with `users` as its first page.
    std::shared_ptr<ChooseHostViewController> openWith(const std::vector<profile::FocusUser>& users, bool hasNext) {
        // The page is scripted before the form opens, so it is in place when the chooser sends its
        // request.
        scriptPage(users, hasNext);
        form_ = openForm();
        return openChooser(*form_);
    }

    // Kept after the chooser is gone so tests can read the host the pick left on the form.
    std::shared_ptr<Form> form_;
};

}  // namespace

TEST_F(ChooseHostTest, TheOptionsScreenOffersAnyHostAndTheFollowedOnes) {
    auto form = openForm();
    // Tapping the host row pushes the options screen.
    tapRow(*form, Form::kHostRow);
    auto options = form->hostOptions();
    ASSERT_EQ(topScreen(), options);
    // Lays the table out so both option rows have cells to read.
    options->tableView()->layoutIfNeeded();
    for (long r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        auto cell = options->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(r, 0));
        EXPECT_EQ(cell->textLabel()->text(), r == 0 ? "不限" : "我的关注");
        EXPECT_EQ(cell->accessoryType(), ui::TableViewCell::AccessoryType::DisclosureIndicator);
        EXPECT_EQ(options->tableView()->rectForRow(ui::IndexPath::forRow(r, 0)).height(), 45);
    }
    // Each "我的关注" pushes a new chooser.
    auto first = openFollowed(*options);
    ASSERT_TRUE(first);
    ASSERT_TRUE(tapBarItem(first->navigationItem()->leftBarButtonItem()));
    settle();
    ASSERT_EQ(topScreen(), options);
    auto second = openFollowed(*options);
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_EQ(requestsTo(kFollowPath).size(), 2u);
    EXPECT_FALSE(form->selectHost()) << "leaving by the back button changes nothing";
}

TEST_F(ChooseHostTest, ItAsksForTheLiveFollowedUsersOfTheSignedInUser) {
    auto chooser = openWith(hosts(1, 2), false);
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->navigationItem()->title(), "我的关注");
    // The body asks for live followed users only, for person 10001, page 1, 20 per page.
    EXPECT_EQ(requestsTo(kFollowPath).back().body, R"({"type":"0","live":"true","personId":"10001","p":1,"size":20})");
    EXPECT_EQ(chooser->datas().size(), 2u);
    // Host rows are 68 points high, against 45 on the options screen.
    EXPECT_EQ(chooser->tableView()->rectForRow(ui::IndexPath::forRow(1, 0)).height(), 68);
    // With hasNext false the refresh footer stays hidden.
    EXPECT_TRUE(chooser->refreshFooter()->isHidden());
}

TEST_F(ChooseHostTest, AFollowedUserCanBePickedOnlyWhileLive) {
    struct Case {
        const char* name;
        std::optional<std::string> live;
        std::int64_t gender;
        std::string state;
        bool enabled;
        const char* genderImage;
    };
    // Only live "1" enables the choose button and shows the state in the theme colour. "0", an
    // empty string and an absent value all show "不在线" in light gray. Gender 1 shows "man-red", and
    // 0 and 2 show "woman-red".
    const std::vector<Case> cases = {
        {.name = "live 1, gender 1", .live = "1", .gender = 1, .state = "直播中", .enabled = true,
         .genderImage = "man-red"},
        {.name = "live 0, gender 0", .live = "0", .gender = 0, .state = "不在线", .enabled = false,
         .genderImage = "woman-red"},
        {.name = "live empty, gender 2", .live = "", .gender = 2, .state = "不在线", .enabled = false,
         .genderImage = "woman-red"},
        {.name = "live absent", .live = std::nullopt, .gender = 1, .state = "不在线", .enabled = false,
         .genderImage = "man-red"},
    };
    std::vector<profile::FocusUser> users;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        users.push_back(host(static_cast<int>(i) + 1, cases[i].live, cases[i].gender));
    }
    // A long first name checks that the name label's width constraint follows the text's measured
    // width at 14 points.
    users[0].name = "一个名字很长很长的主播";
    auto chooser = openWith(users, false);
    ASSERT_TRUE(chooser);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        // Cells are found by host name, which host() gives every user.
        auto cell = hostCell(*chooser, *users[i].name);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->livingLabel()->text(), c.state);
        EXPECT_EQ(cell->livingLabel()->textColor(),
                  c.enabled ? shell::BaseViewController::themeColor() : ui::Color::lightGray());
        EXPECT_FALSE(cell->livingLabel()->isHidden());
        EXPECT_TRUE(cell->notLivingLabel()->isHidden());
        EXPECT_EQ(cell->chooseBtn()->isEnabled(), c.enabled);
        ASSERT_TRUE(cell->genderImageView()->image());
        EXPECT_EQ(cell->genderImageView()->image()->name(), c.genderImage);
        EXPECT_EQ(cell->signLabel()->text(), *users[i].signLine);
        EXPECT_DOUBLE_EQ(cell->nameLabelWidth()->constant(),
                         shell::ToolMethod::getLabelWidthWithString(*users[i].name, 14));
        // A tap on a disabled button (or on the row) picks nobody.
        if (!c.enabled) {
            // A tap on a disabled button must leave the chooser on top.
            TouchDriver::tap(cell->chooseBtn());
            settle();
            EXPECT_EQ(topScreen(), chooser);
        }
    }
    // After every tap on a disabled button the form still has no host.
    EXPECT_FALSE(form_->selectHost());
}

TEST_F(ChooseHostTest, APickReturnsToTheFormWithTheStackAsBeforeTheOptionsScreen) {
    auto chooser = openWith(hosts(1, 3), false);
    ASSERT_TRUE(chooser);
    // A pick must pop both the chooser and the options screen, leaving only home and the form.
    const std::vector<std::shared_ptr<ui::ViewController>> beforeOptions = {home(), form_};
    auto cell = hostCell(*chooser, "主播2");
    ASSERT_TRUE(TouchDriver::tap(cell->chooseBtn()));
    settle();
    EXPECT_EQ(stack(), beforeOptions);
    // The second host reaches the form twice: as selectHost and as the host row's right-hand text.
    EXPECT_EQ(form_->selectHost()->userId, "h2");
    EXPECT_EQ(row(*form_, Form::kHostRow)->rightLabel()->text(), "主播2");
}

TEST_F(ChooseHostTest, WithNobodyLiveTheListStaysEmptyAndTheFooterHidden) {
    // An empty first page gives zero rows and no footer.
    auto chooser = openWith({}, false);
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(chooser->datas().empty());
    EXPECT_EQ(chooser->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(chooser->refreshFooter()->isHidden());
}
