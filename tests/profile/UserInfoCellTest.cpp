// The profile pages' shared pieces: the row cell's five layouts (the tag row's chips against
// the text measurer) and the header.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UserInfoFixture.h"
#include "profile/UserInfoCell.h"
#include "profile/UserInfoHeaderView.h"
#include "shell/AppImageLoader.h"
#include "shell/ColorHex.h"
#include "shell/ToolMethod.h"
#include "ui/Layer.h"
#include "ui/Screen.h"
#include "webimage/WebImageLoader.h"

namespace {

using profile::UserInfoCell;
using profile::UserInfoHeaderView;

class UserInfoCellTest : public userinfotest::UserInfoTest {
protected:
    // The main screen's width is the width every laid-out cell here gets. All the right-edge
    // expectations below are measured from it.
    static double screenWidth() { return ui::Screen::main().size().width; }

    // A cell as a table hands it out, at the row's height, laid out.
    static std::shared_ptr<UserInfoCell> laidOut(long type, std::vector<std::string> left,
                                                 std::vector<std::string> right, double height) {
        // The cell is built directly with a fixed reuse identifier, as a table would hand it out,
        // without a table around it.
        auto cell = foundation::Object::create<UserInfoCell>(ui::TableViewCell::Style::Default, "cellId00");
        // Both data lists are set before setCellType. Setting the type is what builds the layout
        // from the data present at that moment, as the re-layout test shows.
        cell->setLeftDatas(std::move(left));
        cell->setRightDatas(std::move(right));
        cell->setCellType(type);
        // The frame is set before layoutIfNeeded, so the layout sees the row's real width and
        // height.
        cell->setFrame({0, 0, screenWidth(), height});
        cell->layoutIfNeeded();
        return cell;
    }
};

TEST_F(UserInfoCellTest, TagChipsRunFromTheRightEdgeFourOnTheFirstLine) {
    const std::vector<std::string> names = {"唱歌", "聊天", "户外运动", "读书", "美食", "旅行", "摄影", "电影",
                                            "跳舞", "乐器"};
    // The counts cover an empty row (0), a full first line (4), one chip spilling onto a second
    // line (5), and longer second lines (8 and 10).
    for (std::size_t n : {0u, 4u, 5u, 8u, 10u}) {
        SCOPED_TRACE(std::to_string(n) + " tags");
        // The cast turns n into the iterator's signed offset type.
        const std::vector<std::string> shown(names.begin(), names.begin() + static_cast<long>(n));
        const double rowHeight = UserInfoCell::tagRowHeight(n);
        EXPECT_EQ(rowHeight, n <= 4 ? 42 : 74);
        auto cell = laidOut(UserInfoCell::kTags, {"标签"}, shown, rowHeight);

        const auto chips = cell->tagLabels();
        ASSERT_EQ(chips.size(), n);
        // Chips are 22 pt on one line and 22.5 pt once there are two lines.
        const double chipHeight = n <= 4 ? 22 : 22.5;
        for (std::size_t i = 0; i < n; ++i) {
            SCOPED_TRACE("chip " + std::to_string(i));
            const ui::Rect frame = chips[i]->frame();
            EXPECT_EQ(chips[i]->text(), shown[i]);
            // Each chip is its text's measured width plus 10 pt, 5 pt of padding per side.
            EXPECT_DOUBLE_EQ(frame.width(), shell::ToolMethod::getLabelWidthWithString(shown[i]) + 10);
            EXPECT_DOUBLE_EQ(frame.height(), chipHeight);
            // First-line chips sit 10 pt down. Second-line chips sit at chipHeight + 20, so with
            // 22.5 pt chips that is 42.5 pt, leaving a 10 pt gap under the first line.
            EXPECT_DOUBLE_EQ(frame.minY(), i < 4 ? 10 : chipHeight + 20);
            // Each line starts 10 pt inside the right edge; a chip ends 10 pt left of the one before.
            const double right = i == 0 || i == 4 ? screenWidth() - 10 : chips[i - 1]->frame().minX() - 10;
            EXPECT_DOUBLE_EQ(frame.maxX(), right);
        }
        // The title keeps to the first line's 42 pt, or takes the two-line row.
        EXPECT_EQ(cell->leftTitleLabel()->text(), "标签");
        // The title is 60 pt wide at x 15 and stretches to the row's full height.
        EXPECT_EQ(cell->leftTitleLabel()->frame(), (ui::Rect{15, 0, 60, n <= 4 ? 42.0 : 74.0}));
    }
}

TEST_F(UserInfoCellTest, EveryLayoutStartsAgainFromTheRightEdgeWithoutTheOldChips) {
    auto cell = laidOut(UserInfoCell::kTags, {"标签"}, {"唱歌", "聊天", "读书"}, 42);
    // After three chips, lastTagLabelX holds a position other than 0.
    EXPECT_NE(cell->lastTagLabelX(), 0) << "three chips end inside the first line";
    // Only the data and the type are set again, with no new frame. The chip must still land at the
    // right edge, so the old layout's position is not carried over.
    cell->setRightDatas({"美食"});
    cell->setCellType(UserInfoCell::kTags);
    const auto chips = cell->tagLabels();
    ASSERT_EQ(chips.size(), 1u);
    EXPECT_EQ(chips[0]->text(), "美食");
    EXPECT_DOUBLE_EQ(chips[0]->frame().maxX(), screenWidth() - 10);
    // Any other layout drops the chips too.
    cell->setRightDatas({"上海市"});
    cell->setCellType(UserInfoCell::kText);
    // A non-tag layout removes every chip and sets lastTagLabelX back to 0.
    EXPECT_TRUE(cell->tagLabels().empty());
    EXPECT_EQ(cell->lastTagLabelX(), 0);
}

TEST_F(UserInfoCellTest, HeadTextCoverAndEvaluationLayouts) {
    const double width = screenWidth();

    auto head = laidOut(UserInfoCell::kHead, {"achievement", "成就"}, {}, 40);
    EXPECT_EQ(head->leftIcon()->image()->name(), "achievement");
    // In a 40 pt row a 15 pt icon would centre at y 12.5. It sits at 11.5, one point higher.
    EXPECT_EQ(head->leftIcon()->frame(), (ui::Rect{15, 11.5, 15, 15})) << "centred 1 pt above the middle";
    EXPECT_TRUE(head->leftIcon()->clipsToBounds());
    // A corner radius of 7.5 is half the 15 pt side, which with clipping makes the icon a circle.
    EXPECT_EQ(head->leftIcon()->layer()->cornerRadius(), 7.5);
    EXPECT_EQ(head->leftTitleLabel()->text(), "成就");
    // The title starts at x 40: icon at 15, plus its 15 pt width, plus a 10 pt gap.
    EXPECT_EQ(head->leftTitleLabel()->frame(), (ui::Rect{40, -1, 60, 40}));
    EXPECT_EQ(head->leftTitleLabel()->textColor(), UserInfoCell::headTitleColor());

    auto text = laidOut(UserInfoCell::kText, {"地区"}, {"上海市"}, 40);
    EXPECT_EQ(text->leftTitleLabel()->text(), "地区");
    EXPECT_EQ(text->leftTitleLabel()->frame(), (ui::Rect{15, -1, 65, 40}));
    EXPECT_EQ(text->leftTitleLabel()->textColor(), UserInfoCell::titleColor());
    EXPECT_EQ(text->rightTitleLabel()->text(), "上海市");
    // The value label starts where the 65 pt title ends, at x 80. Its width of width − 95 ends it
    // 15 pt from the right edge.
    EXPECT_EQ(text->rightTitleLabel()->frame(), (ui::Rect{80, -1, width - 95, 40}));
    EXPECT_EQ(text->rightTitleLabel()->textAlignment(), ui::TextAlignment::Right);

    auto cover = laidOut(UserInfoCell::kCover, {"直播封面"}, {userinfotest::kCoverUrl}, 65);
    // The 45 pt picture at width − 55 ends 10 pt from the right edge. At y 8.5 in a 65 pt row it
    // sits 1.5 pt above centre, since (65 − 45) / 2 is 10.
    EXPECT_EQ(cover->rightImageView()->frame(), (ui::Rect{width - 55, 8.5, 45, 45}));
    EXPECT_EQ(cover->leftTitleLabel()->frame(), (ui::Rect{15, -1.5, 60, 65}));
    // The loader is asked for the right-side URL, and the image view keeps its placeholder until
    // the picture arrives.
    EXPECT_EQ(shell::AppImageLoader::shared()->lastUrl(cover->rightImageView().get()), userinfotest::kCoverUrl);
    EXPECT_EQ(cover->rightImageView()->image()->name(), "defaultManIcon") << "until the picture has come";
    EXPECT_FALSE(cover->rightImageView()->clipsToBounds()) << "not rounded";

    // For this layout the right data are the count and the score as text.
    auto evaluation = laidOut(UserInfoCell::kEvaluation, {"直播评价"}, {"0", "0.300000"}, 40);
    // The count "0" goes into the title between the parentheses.
    EXPECT_EQ(evaluation->leftTitleLabel()->text(), "直播评价(0条)");
    EXPECT_EQ(evaluation->leftTitleLabel()->frame(), (ui::Rect{15, 0, 120, 40}));
    auto stars = evaluation->starView();
    // The 100 by 20 stars end 15 pt from the right edge. At y 10 they are centred in the 40 pt
    // row.
    EXPECT_EQ(stars->frame(), (ui::Rect{width - 115, 10, 100, 20}));
    // The text "0.300000" is read as a fraction of the full score, 0.3.
    EXPECT_DOUBLE_EQ(stars->scorePercent(), 0.3);
    EXPECT_TRUE(stars->allowIncompleteStar());
    EXPECT_TRUE(stars->hasAnimation());
    EXPECT_FALSE(stars->isUserInteractionEnabled());
    EXPECT_EQ(stars->numberOfStars(), 5);
}

TEST_F(UserInfoCellTest, TheHeaderShowsTheRecordAndItsGenderMark) {
    auto header = UserInfoHeaderView::load();
    ASSERT_TRUE(header);
    struct Case {
        std::int64_t gender;
        const char* mark;
    };
    // Only gender 0 gets the other mark. Both 1 and 2 map to "man".
    for (const Case& c : {Case{0, "woman-white"}, Case{1, "man"}, Case{2, "man"}}) {
        SCOPED_TRACE(c.gender);
        auto record = userinfotest::demoRecord();
        // Each case changes only the gender on an otherwise identical record, so the mark alone
        // answers for it.
        record.gender = c.gender;
        header->setUserInfo(record);
        EXPECT_EQ(header->genderImageView()->image()->name(), c.mark);
    }
    EXPECT_EQ(header->nameLabel()->text(), "体验用户");
    EXPECT_EQ(header->levelLabel()->text(), "Lv.5");
    EXPECT_EQ(header->followCountLabel()->text(), "关注:12");
    EXPECT_EQ(header->fansCountLabel()->text(), "粉丝:348");
    EXPECT_EQ(shell::AppImageLoader::shared()->lastUrl(header->avatarImage().get()), userinfotest::kAvatarUrl);
    EXPECT_EQ(header->avatarImage()->layer()->cornerRadius(), 31);
    EXPECT_EQ(header->nameLabelWidth()->constant(), UserInfoHeaderView::nameLabelWidthFor("体验用户"));
    // The demo name measures under the 100 pt cap. The long name at the next line is held at
    // exactly 100.
    EXPECT_LT(UserInfoHeaderView::nameLabelWidthFor("体验用户"), 100);
    EXPECT_EQ(UserInfoHeaderView::nameLabelWidthFor("一个名字长得放不下的用户昵称"), 100);
    // The ring: 4 pt of translucent white around the picture.
    auto ring = header->avatarImageView();
    EXPECT_EQ(ring->layer()->borderWidth(), 4);
    EXPECT_EQ(ring->layer()->cornerRadius(), ring->bounds().height() / 2);
    // The picture sits 4 pt inside the ring on every side, so it is 8 pt smaller than the ring in
    // both width and height. That 4 pt matches the border width.
    EXPECT_EQ(header->avatarImage()->frame(),
              (ui::Rect{4, 4, ring->bounds().width() - 8, ring->bounds().height() - 8}));
}

TEST_F(UserInfoCellTest, TheSwitchKnowsTheRecordsPositionBeforeItMoves) {
    auto header = UserInfoHeaderView::load();
    auto toggle = header->switchView();
    ASSERT_TRUE(toggle);
    // The header is the switch's own delegate. That is how switch moves get to switchValueChange.
    EXPECT_EQ(toggle->delegate().get(), static_cast<widgets::RLKSwitchDelegate*>(header.get()));
    // The colours are compared as parsed from these hex strings, so the test does not depend on
    // what the strings stand for.
    const auto hex = shell::ColorHex::hexStringToColor;
    EXPECT_EQ(toggle->onTintColor(), hex("FFFFFF"));
    EXPECT_EQ(toggle->onBackgroundColor(), hex("F4A19A"));
    EXPECT_EQ(toggle->offTintColor(), hex("9c9c9c"));
    EXPECT_EQ(toggle->offBackgroundColor(), hex("F4A19A"));
    EXPECT_EQ(toggle->tintColor(), hex("9c9c9c"));
    // One second lets the freshly loaded header finish any start-up movement before reports are
    // collected.
    advance(1);

    // What the page that owns the switch hears, and what the header knew then.
    std::vector<std::pair<bool, bool>> reports;
    // Each report pairs the value the switch announced with what the header believed at that
    // moment. The lambda holds header by reference, and header outlives the loop.
    header->switchValueChange = [&reports, &header](widgets::RLKSwitch&, bool on) {
        reports.emplace_back(on, header->switchIsOn());
    };
    // True comes first, then false, so the second pass really moves the switch from on to off.
    for (bool remained : {true, false}) {
        SCOPED_TRACE(remained);
        reports.clear();
        auto record = userinfotest::demoRecord();
        record.isRemained = remained;
        header->setUserInfo(record);
        // The header's state and the switch's value change at once on setUserInfo, before any
        // animation.
        EXPECT_EQ(header->switchIsOn(), remained);
        EXPECT_EQ(toggle->isOn(), remained);
        // The report comes only after the switch animation has run. Waiting 0.05 s longer makes
        // sure it has fired.
        advance(widgets::RLKSwitch::kAnimationDuration + 0.05);
        EXPECT_EQ(reports, (std::vector<std::pair<bool, bool>>{{remained, remained}})) << "moved animated, then told";
    }

    // One call hides or shows the notice label and the switch together.
    header->hiddenUpNoti(true);
    EXPECT_TRUE(header->notiLabel()->isHidden());
    EXPECT_TRUE(toggle->isHidden());
    header->hiddenUpNoti(false);
    EXPECT_FALSE(header->notiLabel()->isHidden());
    EXPECT_FALSE(toggle->isHidden());
}

// A delegate of the header that may or may not take the avatar tap.
struct HeaderListener : foundation::Object, profile::UserInfoHeaderViewDelegate {};

TEST_F(UserInfoCellTest, AnAvatarTapReachesOnlyADelegateThatTakesIt) {
    showRoot();
    auto header = UserInfoHeaderView::load();
    // The header goes into the top screen's view, so the touch driver can hit-test it inside the
    // window.
    navigation()->topViewController()->view()->addSubview(header);
    settle();
    auto ring = header->avatarImageView();

    // No delegate, and a delegate that leaves the operation out: the tap does nothing.
    EXPECT_TRUE(qvtest::TouchDriver::tap(ring));
    auto listener = foundation::Object::create<HeaderListener>();
    // The header gets only a weak_ptr, so it never holds the listener itself.
    header->setDelegate(std::weak_ptr<profile::UserInfoHeaderViewDelegate>(listener));
    // A listener whose click member is left empty is not called, and the tap causes no failure.
    EXPECT_TRUE(qvtest::TouchDriver::tap(ring));

    std::vector<const ui::ImageView*> taps;
    // The callback records which image view the header passes. The expectation below wants the
    // inner avatar image, not the ring that was tapped.
    listener->userInfoHeaderViewHeaderViewClick = [&](UserInfoHeaderView& from, const std::shared_ptr<ui::ImageView>& image) {
        EXPECT_EQ(&from, header.get());
        taps.push_back(image.get());
    };
    EXPECT_TRUE(qvtest::TouchDriver::tap(ring));
    EXPECT_EQ(taps, std::vector<const ui::ImageView*>{header->avatarImage().get()});
    // The header does not keep its delegate alive.
    listener.reset();
    EXPECT_TRUE(qvtest::TouchDriver::tap(ring));
    EXPECT_EQ(taps.size(), 1u);
}

}  // namespace
