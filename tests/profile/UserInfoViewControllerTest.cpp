// The own profile page: its rows from the session's record and the tags, what a row tap opens,
// how a save in the editor brings the rows back, and how it looks.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UserInfoFixture.h"
#include "profile/UserInfoRows.h"
#include "support/TextInputDriver.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "webimage/FakeImageFetcher.h"
#include "widgets/TagRecords.h"
#include "widgets/UserInfoViewModel.h"

namespace {

using profile::UserInfoRows;
using profile::UserInfoViewController;
using qvtest::TouchDriver;
using userinfotest::demoRecord;

// Takes the row first, then the section, in the same order as IndexPath::forRow.
ui::IndexPath at(long row, long section) { return ui::IndexPath::forRow(row, section); }

class UserInfoPageTest : public userinfotest::UserInfoTest {
protected:
    // Reads a cell's value text from the row values that UserInfoRows builds, without any page or
    // table.
    static std::string valueText(const UserInfoRows::Values& values, long section, long row) {
        return UserInfoRows::text(values, section, row);
    }
    // The names the tag row shows.
    static std::vector<std::string> tagNames(const std::shared_ptr<UserInfoViewController>& page) {
        // The names come from the laid-out cell's chips. cellAt scrolls the tag row into view
        // first, so the cell exists even when it is off screen.
        std::vector<std::string> names;
        for (const auto& chip : cellAt(page, at(UserInfoRows::kTagsRow, UserInfoRows::kBaseSection))->tagLabels()) {
            names.push_back(chip->text());
        }
        return names;
    }
};

TEST_F(UserInfoPageTest, ValuesFollowTheRecord) {
    using Change = std::function<void(shell::UserInfo&)>;
    struct Case {
        const char* name;
        Change change;
        long section;
        long row;
        std::string expected;
    };
    const long base = UserInfoRows::kBaseSection;
    // The cover row falls back to the avatar only when the cover is absent. An empty cover string
    // stays empty and does not fall back.
    const std::vector<Case> cases = {
        {"cover present", [](shell::UserInfo&) {}, base, UserInfoRows::kCoverRow, userinfotest::kCoverUrl},
        {"cover missing: the avatar", [](shell::UserInfo& r) { r.liveCoverUrl.reset(); }, base,
         UserInfoRows::kCoverRow, userinfotest::kAvatarUrl},
        {"cover and avatar missing", [](shell::UserInfo& r) { r.liveCoverUrl.reset(), r.avatar.reset(); }, base,
         UserInfoRows::kCoverRow, ""},
        {"empty cover text stays empty (the placeholder shows)", [](shell::UserInfo& r) { r.liveCoverUrl = ""; },
         base, UserInfoRows::kCoverRow, ""},
        {"empty cover text without avatar", [](shell::UserInfo& r) { r.liveCoverUrl = "", r.avatar.reset(); }, base,
         UserInfoRows::kCoverRow, ""},
        {"age and sign", [](shell::UserInfo&) {}, base, UserInfoRows::kAgeRow, "30/双子座"},
        {"age missing", [](shell::UserInfo& r) { r.age.reset(); }, base, UserInfoRows::kAgeRow, "未设置"},
        {"sign missing", [](shell::UserInfo& r) { r.constellation.reset(); }, base, UserInfoRows::kAgeRow, "未设置"},
        {"gender 0", [](shell::UserInfo& r) { r.gender = 0; }, base, UserInfoRows::kGenderRow, "女"},
        {"gender 1", [](shell::UserInfo& r) { r.gender = 1; }, base, UserInfoRows::kGenderRow, "男"},
        {"gender 2", [](shell::UserInfo& r) { r.gender = 2; }, base, UserInfoRows::kGenderRow, "男"},
        {"phone", [](shell::UserInfo&) {}, base, UserInfoRows::kAccountRow, "13800138000"},
        {"phone missing", [](shell::UserInfo& r) { r.phone.reset(); }, base, UserInfoRows::kAccountRow, ""},
        {"name missing", [](shell::UserInfo& r) { r.name.reset(); }, base, UserInfoRows::kNameRow, ""},
        {"city missing", [](shell::UserInfo& r) { r.cityName.reset(); }, base, UserInfoRows::kAreaRow, ""},
        {"hobby missing", [](shell::UserInfo& r) { r.hobby.reset(); }, base, UserInfoRows::kHobbyRow, ""},
        {"signature", [](shell::UserInfo&) {}, base, UserInfoRows::kSignatureRow, "每晚八点不见不散"},
        {"signature missing", [](shell::UserInfo& r) { r.sigLine.reset(); }, base, UserInfoRows::kSignatureRow, ""},
        {"evaluation count", [](shell::UserInfo&) {}, UserInfoRows::kEvaluationSection, 0, "0"},
        {"evaluation 0.3", [](shell::UserInfo&) {}, UserInfoRows::kEvaluationSection, 1, "0.300000"},
        {"achievement rows", [](shell::UserInfo&) {}, UserInfoRows::kAchievementSection, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = demoRecord();
        c.change(record);
        // An empty tag list is passed, so these values show the record alone.
        const auto values = UserInfoViewController::valuesFor(record, {});
        // The page always has three sections, with 4, 10 and 2 rows, whatever field is missing.
        ASSERT_EQ(values.size(), 3u);
        EXPECT_EQ(values[0].size(), 4u);
        EXPECT_EQ(values[1].size(), 10u);
        EXPECT_EQ(values[2].size(), 2u);
        EXPECT_EQ(valueText(values, c.section, c.row), c.expected);
    }
}

TEST_F(UserInfoPageTest, TheTagsArriveAfterTheRowsAndSetTheTagRowsHeight) {
    showRoot();
    auto held = tagsReply({"唱歌", "聊天", "户外", "读书", "美食"});
    // The reply is held back for 30 s, which leaves time to check the page before any tags exist.
    held.delaySeconds = 30;
    server.replyOnce(api("/confined/getSettedTags"), held);
    auto page = push(UserInfoViewController::make());
    // Before the reply: the rows without tags, under the overlay.
    EXPECT_EQ(waitingText(page), "加载中");
    EXPECT_TRUE(tagNames(page).empty());
    const ui::IndexPath tagRow = at(UserInfoRows::kTagsRow, UserInfoRows::kBaseSection);
    // Without tags the tag row has the one-line height of 42 pt.
    EXPECT_EQ(page->tableView()->rectForRow(tagRow).height(), 42);

    // Waiting until the request has reached the server makes sure there is a held reply to
    // release.
    ASSERT_TRUE(server.waitForRequests(1, kWait));
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(1));
    settle();
    EXPECT_EQ(bodyField(requestsTo("/confined/getSettedTags")[0], "ownerId"), "10001");
    EXPECT_EQ(waitingText(page), "");
    EXPECT_EQ(tagNames(page), (std::vector<std::string>{"唱歌", "聊天", "户外", "读书", "美食"}));
    // Five tags take two lines, so the tag row grows to 74 pt once the reply lands.
    EXPECT_EQ(page->tableView()->rectForRow(tagRow).height(), 74);
    // The other heights, and the shared records of the view model are what the row shows.
    EXPECT_EQ(page->tableView()->rectForRow(at(0, 0)).height(), 40);
    // The cover row is taller, at 65 pt, to fit its picture. The other rows checked here are 40
    // pt.
    EXPECT_EQ(page->tableView()->rectForRow(at(UserInfoRows::kCoverRow, 1)).height(), 65);
    EXPECT_EQ(page->tableView()->rectForRow(at(2, 0)).height(), 40);
    // The tags in the page's right-side data are the same list the view model keeps.
    EXPECT_EQ(UserInfoRows::tags(page->rightDatas()), page->viewModel()->tagsList());
}

TEST_F(UserInfoPageTest, AFailedTagLoadToastsAndKeepsTheRowsWithoutTags) {
    showRoot();
    // The toast shows the server's refusal message word for word.
    server.replyOnce(api("/confined/getSettedTags"), refused("获取标签失败"));
    auto page = push(UserInfoViewController::make());
    ASSERT_TRUE(awaitReplies(1));
    settle();
    EXPECT_EQ(waitingText(page), "");
    EXPECT_EQ(toastTexts(page), std::vector<std::string>{"获取标签失败"});
    EXPECT_TRUE(tagNames(page).empty());
    // The rows built from the session's record still show after the failure.
    EXPECT_EQ(cellAt(page, at(UserInfoRows::kNameRow, 1))->rightTitleLabel()->text(), "体验用户");
}

TEST_F(UserInfoPageTest, FiveRowsOpenTheEditorTheCoverRowTheMenuAndTheOthersNothing) {
    auto page = openPage();
    struct Case {
        ui::IndexPath path;
        std::string opens;  // the editor's title, "menu", or "" for nothing
    };
    const std::vector<Case> cases = {
        {at(3, 1), "昵称"}, {at(5, 1), "标签"}, {at(7, 1), "年龄/星座"}, {at(8, 1), "爱好"}, {at(9, 1), "签名"},
        {at(2, 1), "menu"}, {at(0, 0), ""},     {at(1, 0), ""},          {at(2, 0), ""},     {at(3, 0), ""},
        {at(0, 1), ""},     {at(1, 1), ""},     {at(4, 1), ""},          {at(6, 1), ""},     {at(0, 2), ""},
    };
    // The tag form loads what it shows; here it gets nothing.
    server.reply(api("/confined/getSettedTags"), refused("-"));
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.path.row) + " of section " + std::to_string(c.path.section));
        tapRow(page, c.path);
        // Every tap leaves no row selected, whether or not it opens anything.
        EXPECT_EQ(page->tableView()->indexPathForSelectedRow(), std::nullopt);
        if (c.opens == "menu") {
            EXPECT_TRUE(photoMenu());
            // The cover row records which picture the menu is for before the menu shows.
            EXPECT_EQ(page->photoType(), UserInfoViewController::kPhotoCover);
            // Tapping outside the sheet closes the menu, so the next case starts on the bare page.
            ASSERT_TRUE(qvtest::WidgetFinder::presentedSheet(*appWindow())->tapBackground());
            settle();
        } else if (!c.opens.empty()) {
            auto editor = editorOnTop();
            ASSERT_TRUE(editor);
            EXPECT_EQ(editor->title(), c.opens);
            // Each editor is handed the page's reload callback. That callback is how a save brings
            // the rows back.
            EXPECT_TRUE(editor->reloadTableViewBlock);
            // The editor is popped without animation, so the next tap hits the page at once.
            navigation()->popToViewController(page.get(), false);
            settle();
        } else {
            EXPECT_EQ(navigation()->topViewController(), page);
            EXPECT_FALSE(photoMenu());
        }
    }
}

TEST_F(UserInfoPageTest, ASavedFieldPopsTheEditorAndShowsTheRefreshedRecord) {
    auto page = openPage();
    tapRow(page, at(UserInfoRows::kNameRow, 1));
    auto editor = editorOnTop();
    ASSERT_TRUE(editor);
    // The pasted text is appended to the current name, which gives "体验用户新".
    qvtest::TextInputDriver::paste(editor->textField(), "新");

    server.replyOnce(api("/confined/editMyInfo"), ok());
    auto refreshed = demoRecord();
    refreshed.name = "体验用户新";
    server.replyOnce(api("/confined/getUserData"), ok(foundation::ModelMapper::toJsonText(refreshed)));
    ASSERT_TRUE(tapSave());
    // The three replies are the page's first tag load, the edit, and the refreshed record.
    ASSERT_TRUE(awaitReplies(3));
    settle();

    EXPECT_EQ(navigation()->topViewController(), page);
    EXPECT_EQ(cellAt(page, at(UserInfoRows::kNameRow, 1))->rightTitleLabel()->text(), "体验用户新");
    EXPECT_EQ(requestsTo("/confined/getSettedTags").size(), 1u) << "the tags are not asked again";
    EXPECT_EQ(tagNames(page), (std::vector<std::string>{"唱歌", "聊天"}));
}

// A nickname save that lands after "取消": the change is made, so the page shows it in its row
// and its header, though the editor is gone. Before, only the editor heard the reply.
TEST_F(UserInfoPageTest, ASaveLandingAfterCancelShowsOnThePage) {
    auto page = openPage();
    tapRow(page, at(UserInfoRows::kNameRow, 1));
    auto editor = editorOnTop();
    ASSERT_TRUE(editor);
    qvtest::TextInputDriver::paste(editor->textField(), "新");
    const std::string edit = "/confined/editMyInfo";
    // The edit reply is held, so "取消" can be tapped while the save is still pending.
    holdReplies(edit);
    server.replyOnce(api(edit), ok());
    auto refreshed = demoRecord();
    refreshed.name = "体验用户新";
    server.replyOnce(api("/confined/getUserData"), ok(foundation::ModelMapper::toJsonText(refreshed)));
    ASSERT_TRUE(tapSave());
    // Cancelling only after the held request has reached the server makes sure the save really was
    // sent.
    ASSERT_TRUE(awaitHeld(edit, 1));
    ASSERT_TRUE(tapCancel());
    // The test drops its own reference, so the editor does not outlive its pop through this test.
    editor.reset();
    settle();
    ASSERT_EQ(navigation()->topViewController(), page);
    // The header still shows the old name, since the change has not yet been confirmed.
    EXPECT_EQ(page->headerView()->nameLabel()->text(), "体验用户");

    // Releasing the held edit lets the edit and record replies run with the editor already gone.
    ASSERT_TRUE(releaseInOrder({held(edit)}));
    ASSERT_TRUE(awaitReplies(3)) << "the tags, the edit and the record";
    settle();
    EXPECT_EQ(navigation()->topViewController(), page);
    EXPECT_EQ(cellAt(page, at(UserInfoRows::kNameRow, 1))->rightTitleLabel()->text(), "体验用户新");
    EXPECT_EQ(page->headerView()->nameLabel()->text(), "体验用户新");
    EXPECT_EQ(tagNames(page), (std::vector<std::string>{"唱歌", "聊天"}));
}

// The record changed while another screen covered the page: back on top, header and rows show
// the record as it stands.
TEST_F(UserInfoPageTest, ThePageShowsTheRecordAsItStandsWhenItAppears) {
    auto page = openPage();
    // A second page covers the first. The two awaited replies are both pages' tag loads.
    push(profile::UserInfoViewController::make());
    ASSERT_TRUE(awaitReplies(2));
    auto changed = demoRecord();
    changed.name = "改了名";
    changed.level = 9;
    changed.hobby = "钓鱼";
    // The session's record changes while the first page is hidden.
    storeRecord(changed);
    // The pop is not animated, so the first page is on top again by the time settle returns.
    navigation()->popToViewController(page.get(), false);
    settle();
    EXPECT_EQ(page->headerView()->nameLabel()->text(), "改了名");
    EXPECT_EQ(page->headerView()->levelLabel()->text(), "Lv.9");
    EXPECT_EQ(cellAt(page, at(UserInfoRows::kNameRow, 1))->rightTitleLabel()->text(), "改了名");
    EXPECT_EQ(cellAt(page, at(UserInfoRows::kHobbyRow, 1))->rightTitleLabel()->text(), "钓鱼");
}

TEST_F(UserInfoPageTest, SavedTagsPopTheEditorAndAreLoadedAgain) {
    auto page = openPage({"唱歌"});
    // The tag editor asks for the set tags and the system tags, hence the two extra replies.
    server.replyOnce(api("/confined/getSettedTags"), tagsReply({"唱歌"}));
    server.replyOnce(api("/confined/getSystemTags"), ok(R"({"dataList":[]})"));
    tapRow(page, at(UserInfoRows::kTagsRow, 1));
    // Three requests: the page's own tag load plus the editor's two.
    ASSERT_TRUE(awaitReplies(3));
    settle();
    auto editor = editorOnTop();
    ASSERT_TRUE(editor && editor->tagView());

    server.replyOnce(api("/confined/setMyTags"), ok());
    // After a save the page loads the tags again, so its second tag reply shows the new list.
    server.replyOnce(api("/confined/getSettedTags"), tagsReply({"唱歌", "读书"}));
    ASSERT_TRUE(tapSave());
    // Five requests in all: the three above, setMyTags, and the page's new tag load.
    ASSERT_TRUE(awaitReplies(5));
    settle();
    EXPECT_EQ(navigation()->topViewController(), page);
    EXPECT_EQ(tagNames(page), (std::vector<std::string>{"唱歌", "读书"}));
    EXPECT_EQ(waitingText(page), "");
}

TEST_F(UserInfoPageTest, TheTableIsNotPulledBelowItsTop) {
    auto page = openPage();
    auto table = page->tableView();
    // Pulling down 120 pt leaves the offset at 0, so the table does not go below its top.
    ASSERT_TRUE(qvtest::ListDriver::dragWithoutSettling(table, {0, 120}));
    EXPECT_EQ(table->contentOffset().y, 0);
    qvtest::ListDriver::settle(table);
    // A pull the other way still scrolls, so only the downward pull is blocked.
    ASSERT_TRUE(qvtest::ListDriver::drag(table, {0, -150}));
    EXPECT_GT(table->contentOffset().y, 0) << "it still scrolls down";
}

TEST_F(UserInfoPageTest, ThePageAsSeen) {
    // Both pictures are scripted to succeed without delay, using bytes from the fixture pictures.
    images().script(userinfotest::kAvatarUrl, {webimage::FakeImageFetcher::Behavior::Succeed,
                                               fixturePictureBytes("avatar-demo"), 0});
    images().script(userinfotest::kCoverUrl, {webimage::FakeImageFetcher::Behavior::Succeed,
                                              fixturePictureBytes("cover-demo"), 0});
    auto page = openPage({"唱歌", "聊天", "户外", "读书", "美食"});
    // The pictures are decoded off the main loop.
    const auto cover = cellAt(page, at(UserInfoRows::kCoverRow, UserInfoRows::kBaseSection))->rightImageView();
    // The placeholders have names, while decoded pictures do not. Both names turning empty means
    // both pictures have arrived.
    ASSERT_TRUE(loop().runUntil(
        [&] {
            return page->headerView()->avatarImage()->image()->name().empty() && cover->image()->name().empty();
        },
        kWait));
    // cellAt scrolled the cover row into view, so the table is put back at its top before the
    // picture is taken.
    page->tableView()->setContentOffset({0, 0});
    settle();
    EXPECT_EQ(page->navigationItem()->title(), UserInfoViewController::kTitle);
    // The switch is hidden on one's own page.
    EXPECT_TRUE(page->headerView()->switchView()->isHidden());
    // The header is drawn.
    expectSeen("profile/user_info", page->view(), {.drawnIn = {ui::Rect{0, 64, ui::Screen::main().size().width, 100}}});

    tapRow(page, at(UserInfoRows::kCoverRow, 1));
    expectSeen("profile/user_info_photo_menu", photoMenu());
}

TEST_F(UserInfoPageTest, AHundredVisitsLeaveNothingBehind) {
    showRoot();
    // reply keeps answering tags on every visit, not just the first.
    server.reply(api("/confined/getSettedTags"), tagsReply({"唱歌", "聊天"}));
    auto root = navigation()->topViewController();
    int visits = 0;
    expectVisitsLeaveNothingBehind([&] {
        auto page = push(UserInfoViewController::make());
        // Each visit adds one tag request to the running count, so the n-th visit waits for n
        // replies.
        EXPECT_TRUE(awaitReplies(static_cast<std::size_t>(++visits)));
        // The menu, opened and closed.
        tapRow(page, at(UserInfoRows::kCoverRow, 1));
        // The sheet is closed only if it showed. If it did not, the pop below still runs and the
        // visit still ends.
        if (auto sheet = qvtest::WidgetFinder::presentedSheet(*appWindow())) sheet->tapBackground();
        settle();
        // The animated pop back to the root is part of each visit, so its animation objects count
        // in the leak check too.
        navigation()->popToViewController(root.get(), true);
        settle();
    });
}

}  // namespace
