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
std::vector<profile::FocusUser> hosts(int first, int count) {
    std::vector<profile::FocusUser> out;
    for (int i = 0; i < count; ++i) out.push_back(host(first + i));
    return out;
}

class ChooseHostTest : public WantOrderTest {
protected:
    void scriptPage(const std::vector<profile::FocusUser>& users, bool hasNext) {
        server.replyOnce(api(kFollowPath), page(jsonTexts(users), hasNext));
    }
    // A chooser opened from a form with `users` as its first page.
    std::shared_ptr<ChooseHostViewController> openWith(const std::vector<profile::FocusUser>& users, bool hasNext) {
        scriptPage(users, hasNext);
        form_ = openForm();
        return openChooser(*form_);
    }

    std::shared_ptr<Form> form_;
};

}  // namespace

TEST_F(ChooseHostTest, TheOptionsScreenOffersAnyHostAndTheFollowedOnes) {
    auto form = openForm();
    tapRow(*form, Form::kHostRow);
    auto options = form->hostOptions();
    ASSERT_EQ(topScreen(), options);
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
    EXPECT_EQ(requestsTo(kFollowPath).back().body, R"({"type":"0","live":"true","personId":"10001","p":1,"size":20})");
    EXPECT_EQ(chooser->datas().size(), 2u);
    EXPECT_EQ(chooser->tableView()->rectForRow(ui::IndexPath::forRow(1, 0)).height(), 68);
    EXPECT_TRUE(chooser->refreshFooter()->isHidden());
}

TEST_F(ChooseHostTest, PagesThroughTheFollowListAndKeepsItsRowsOnARefusal) {
    struct Step {
        const char* what;
        bool more;  // a load-more, else a pull
        std::optional<std::vector<profile::FocusUser>> answer;  // none: refused
        bool hasNext;
        const char* page;
        std::size_t count;
        std::int64_t currentPage;
        bool footerShown;
        std::vector<std::string> toasts;
    };
    const std::vector<Step> steps = {
        {"load-more asks page 2", true, hosts(21, 20), true, "2", 40, 2, true, {}},
        {"then page 3", true, hosts(41, 20), true, "3", 60, 3, true, {}},
        {"a refresh asks page 1 only", false, hosts(1, 20), true, "1", 20, 1, true, {}},
        {"the next load-more asks page 2 again", true, hosts(21, 5), false, "2", 25, 1, false, {}},
        {"a refused refresh keeps the rows, the page and the footer", false, std::nullopt, false, "1", 25, 1, false,
         {"获取关注列表失败"}},
    };
    auto chooser = openWith(hosts(1, 20), true);
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->currentPage(), 1);
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.answer) {
            scriptPage(*s.answer, s.hasNext);
        } else {
            server.replyOnce(api(kFollowPath), fixtureReply(kFollowPath, "refused"));
        }
        if (s.more) {
            chooser->loadMoreDatas();
        } else {
            chooser->tableView()->setContentOffset({0, 0});
            ASSERT_TRUE(qvtest::RefreshDriver::pullToRefresh(chooser->tableView()));
            advance(0.05);
        }
        answered();
        EXPECT_EQ(lastField(kFollowPath, "p"), s.page);
        EXPECT_EQ(chooser->datas().size(), s.count);
        EXPECT_EQ(chooser->currentPage(), s.currentPage);
        EXPECT_EQ(!chooser->refreshFooter()->isHidden(), s.footerShown);
        EXPECT_FALSE(chooser->refreshHeader()->isRefreshing());
        EXPECT_FALSE(chooser->refreshFooter()->isRefreshing());
        EXPECT_EQ(toasts(*chooser), s.toasts);
        advance(2.5);
    }
    // Hidden footer: a load-more asks nothing.
    const auto asked = requestsTo(kFollowPath).size();
    chooser->loadMoreDatas();
    runUntilIdle();
    EXPECT_EQ(requestsTo(kFollowPath).size(), asked);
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
    const std::vector<Case> cases = {
        {"live 1, gender 1", "1", 1, "直播中", true, "man-red"},
        {"live 0, gender 0", "0", 0, "不在线", false, "woman-red"},
        {"live empty, gender 2", "", 2, "不在线", false, "woman-red"},
        {"live absent", std::nullopt, 1, "不在线", false, "man-red"},
    };
    std::vector<profile::FocusUser> users;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        users.push_back(host(static_cast<int>(i) + 1, cases[i].live, cases[i].gender));
    }
    users[0].name = "一个名字很长很长的主播";
    auto chooser = openWith(users, false);
    ASSERT_TRUE(chooser);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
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
            TouchDriver::tap(cell->chooseBtn());
            settle();
            EXPECT_EQ(topScreen(), chooser);
        }
    }
    EXPECT_FALSE(form_->selectHost());
}

TEST_F(ChooseHostTest, APickReturnsToTheFormWithTheStackAsBeforeTheOptionsScreen) {
    auto chooser = openWith(hosts(1, 3), false);
    ASSERT_TRUE(chooser);
    const std::vector<std::shared_ptr<ui::ViewController>> beforeOptions = {home(), form_};
    auto cell = hostCell(*chooser, "主播2");
    ASSERT_TRUE(TouchDriver::tap(cell->chooseBtn()));
    settle();
    EXPECT_EQ(stack(), beforeOptions);
    EXPECT_EQ(form_->selectHost()->userId, "h2");
    EXPECT_EQ(row(*form_, Form::kHostRow)->rightLabel()->text(), "主播2");
}

TEST_F(ChooseHostTest, WithNobodyLiveTheListStaysEmptyAndTheFooterHidden) {
    auto chooser = openWith({}, false);
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(chooser->datas().empty());
    EXPECT_EQ(chooser->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(chooser->refreshFooter()->isHidden());
}
