/*
 * Exercises EditTaskCell through a table screen that configures each row and logs what the rows
 * report through their three blocks. cellForRowAtIndexPath sets the input type, left and right
 * data, tags and blocks, then calls setCellType last. reload() repeats that on every row, so tests
 * can check what a cell keeps or makes anew. The tests check layout against the screen width
 * setting, tag chips wrapping onto two lines, digit-field filtering, the gender segment, and the
 * channel row's request, menu and failure toast. The fixture server answers the channel path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Settings.h"
#include "models/browse/ChannelRequestModel.h"
#include "models/shell/TagModel.h"
#include "shell/BaseViewController.h"
#include "shell/ToolMethod.h"
#include "support/ScreenTest.h"
#include "support/TextInputDriver.h"
#include "support/TouchDriver.h"
#include "support/WidgetFinder.h"
#include "tasks/EditTaskCell.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/IndexPath.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/SegmentedControl.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/TextField.h"
#include "ui/ToastView.h"
#include "widgets/RLKDownMenuView.h"
#include "widgets/TagLabel.h"

using qvtest::TextInputDriver;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;
using tasks::EditTaskCell;

namespace {

// The path the channel row requests; replies are scripted against it.
constexpr const char* kCellChannelsPath = "/open/homeChannels";

// One row of the screen below: what the screen gives the row's cell before setCellType.
struct Row {
    // A Row defaults to a value row with digit input and no right data or tags.
    int type = EditTaskCell::kValueType;
    int inputType = EditTaskCell::kDigits;
    std::vector<std::string> right = {};
    std::vector<shell::TagModel> tags = {};
};

// A screen of EditTaskCell rows, 44 points each, configured as the task screens do: one
// identifier per row, the data and the blocks set, then the type, on every reload. What the
// rows report is written down in `reports`.
class RowsScreen : public shell::BaseViewController,
                   public ui::TableViewDataSource,
                   public ui::TableViewDelegate {
public:
    static std::shared_ptr<RowsScreen> make(std::vector<Row> rows) {
        auto screen = foundation::Object::create<RowsScreen>();
        // Rows are stored before the screen is shown, so the table's first load already sees them.
        screen->rows = std::move(rows);
        return screen;
    }

    void initUIView() override {
        table = ui::TableView::make(view()->bounds(), ui::TableView::Style::Plain);
        table->setDataSource(weakSelf<RowsScreen>());
        table->setTableDelegate(weakSelf<RowsScreen>());
        view()->addSubview(table);
    }
    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(rows.size()); }
    // Every row is reported 44 points high, whatever its type.
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& path) override {
        const Row& row = rows[static_cast<std::size_t>(path.row)];
        // Each row gets its own identifier, "cellId0" plus its index. A reload therefore hands row
        // 0 back the cell it had, which the tests use to check what survives a reload.
        auto cell = EditTaskCell::cellWithTableView(t, "cellId0" + std::to_string(path.row));
        cell->setInputType(row.inputType);
        cell->setLeftDatas({"第" + std::to_string(path.row) + "行"});
        cell->setRightDatas(row.right);
        cell->setRightTags(row.tags);
        // The blocks capture the shared log, not the screen, so the reports stay readable from the
        // test whichever cell wrote them.
        auto log = reports;
        cell->textFieldDidChangeBlock = [log](const std::string& text) { log->push_back("text " + text); };
        cell->genderChangeBlock = [log](int index) { log->push_back("gender " + std::to_string(index)); };
        cell->channelChangedBlcok = [log](const browse::ChannelRequestModel& c) {
            log->push_back("channel " + c.channelId.value_or("-"));
        };
        // The blocks are set before the type, so a channel row that reports during setCellType
        // already has its block.
        cell->setCellType(row.type);
        return cell;
    }

    // Reconfigures every row, as a form's reload does.
    void reload() {
        table->reloadData();
        // The layout pass right after reloadData reconfigures the rows before the caller reads any
        // cell.
        table->layoutIfNeeded();
    }
    std::shared_ptr<EditTaskCell> cell(long row) const {
        // Lays the table out first so the row has a cell. The cast yields null if the table
        // returns a cell of another class.
        table->layoutIfNeeded();
        return std::dynamic_pointer_cast<EditTaskCell>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    }

    std::vector<Row> rows;
    std::shared_ptr<ui::TableView> table;
    // One log is shared by every block and by the test.
    std::shared_ptr<std::vector<std::string>> reports = std::make_shared<std::vector<std::string>>();
};

// Builds a channel whose icon URL is derived from its id; channel("c1", …) points at
// channel-c1.png.
browse::ChannelRequestModel channel(const std::string& id, const std::string& name) {
    browse::ChannelRequestModel c;
    c.channelId = id;
    c.channelName = name;
    c.channelIconUrl = "http://127.0.0.1/images/channel-" + id + ".png";
    return c;
}

// Tag id and name are both the given name.
shell::TagModel tag(const std::string& name) {
    shell::TagModel t;
    t.tagId = name;
    t.tagName = name;
    return t;
}

// Uses the same text measure as the layout code, so expected widths match it exactly.
double measured(const std::string& text, double size) { return shell::ToolMethod::getLabelWidthWithString(text, size); }

class EditTaskCellTest : public ScreenTest {
protected:
    void TearDown() override {
        // The drop-down menu is a shared instance, so it is hidden before the base teardown to
        // keep an open menu out of the next test.
        widgets::RLKDownMenuView::hiddenMenu();
        ScreenTest::TearDown();
    }
    std::shared_ptr<RowsScreen> showRows(std::vector<Row> rows) {
        auto screen = show(RowsScreen::make(std::move(rows)));
        screen->table->layoutIfNeeded();
        return screen;
    }
    void scriptChannels(const std::vector<browse::ChannelRequestModel>& channels) {
        server.replyOnce(api(kCellChannelsPath), page(jsonTexts(channels), false));
    }
    // The value, text and publisher rows' right-hand views on a screen `width` wide.
    void checkRightHandSide(double width);
    // The chips of `count` tags on a screen `width` wide.
    void checkChips(double width, std::size_t count);
    // The user's tap on a segment of the control.
    void tapSegment(const ui::SegmentedControl& segment, int index) {
        // Converts the segment's rect to window coordinates and taps its centre, so the tap goes
        // through hit testing.
        const ui::Rect r = segment.convertRect(segment.rectForSegment(index), appWindow().get());
        TouchDriver::tapAt(appWindow(), {r.midX(), r.midY()});
    }
    // The menu's rows as titles, and a tap on one of them.
    static std::vector<std::string> menuTitles() { return widgets::RLKDownMenuView::sharedInstance()->datas(); }
    void tapMenuRow(long row) {
        // The menu's table is laid out before a row is looked up; runUntilIdle lets the pick's
        // effects finish.
        auto table = widgets::RLKDownMenuView::sharedInstance()->tableView();
        table->layoutIfNeeded();
        ASSERT_TRUE(TouchDriver::tap(table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0))));
        runUntilIdle();
    }
};

}  // namespace

TEST_F(EditTaskCellTest, ValueTextAndPublisherRowsArePlacedFromTheScreensRightEdge) {
    for (const double width : {375.0, 320.0}) {
        SCOPED_TRACE(width);
        // The width goes into the screen.width setting before the screen is built. releaseScreens
        // then drops that screen so the next width gets a new one.
        foundation::Settings::shared().set("screen.width", std::to_string(static_cast<int>(width)));
        checkRightHandSide(width);
        releaseScreens();
    }
}

void EditTaskCellTest::checkRightHandSide(double width) {
    auto screen = showRows({{.type = EditTaskCell::kValueType, .right = {"50Q码"}},
                            {.type = EditTaskCell::kTextType, .right = {"Q码", "请输入主播奖励"}},
                            {.type = EditTaskCell::kPublisherType, .right = {"用户1", "", "浙江 杭州"}},
                            {.type = 5}});

    auto value = screen->cell(0);
    EXPECT_EQ(value->leftLabel()->frame(), (ui::Rect{15, 12, 100, 20}));
    EXPECT_EQ(value->leftLabel()->text(), "第0行");
    EXPECT_EQ(value->rightLabel()->text(), "50Q码");
    // The value label ends 15 points from the right edge, at 360 on a 375-point screen, and is as
    // wide as its text at 13 points.
    EXPECT_EQ(value->rightLabel()->frame().maxX(), width - 15);
    EXPECT_DOUBLE_EQ(value->rightLabel()->frame().width(), measured("50Q码", 13));

    auto text = screen->cell(1);
    const double unit = measured("Q码", 13);
    EXPECT_DOUBLE_EQ(text->textField()->frame().minX(), 115);
    EXPECT_EQ(text->textField()->frame().minY(), 12);
    // The field starts at x 115 and leaves the unit label's width plus 25 points. At 375 with unit
    // width u, it is 235 - u wide.
    EXPECT_DOUBLE_EQ(text->textField()->frame().width(), width - 115 - unit - 25);
    EXPECT_EQ(text->textField()->placeholder(), "请输入主播奖励");
    EXPECT_EQ(text->rightLabel()->frame().maxX(), width - 15);

    // The publisher row centres on y 31 of its height; the avatar closes the row's right.
    auto publisher = screen->cell(2);
    // The 33-point avatar ends 15 points from the right edge: at 375 it starts at x 327.
    EXPECT_EQ(publisher->avatarImageView()->frame(), (ui::Rect{width - 48, 14.5, 33, 33}));
    EXPECT_EQ(publisher->leftLabel()->frame().midY(), 31);
    EXPECT_EQ(publisher->nameLabel()->text(), "用户1");
    // The name ends 5 points left of the avatar, at width - 53.
    EXPECT_EQ(publisher->nameLabel()->frame().maxX(), width - 53);
    EXPECT_EQ(publisher->nameLabel()->frame().minY(), 14.5);
    EXPECT_EQ(publisher->localLabel()->text(), "浙江 杭州");
    EXPECT_EQ(publisher->localLabel()->frame().maxY(), 47.5);
    const double place = measured("浙江 杭州", 13);
    // The place text ends at width - 58, and the icon starts 8 points before the text's start. At
    // 375 with place width p, the icon starts at 309 - p.
    EXPECT_DOUBLE_EQ(publisher->locationImage()->frame().minX(), width - 58 - place - 8);
    EXPECT_EQ(publisher->locationImage()->frame().minY(), 35);
    EXPECT_EQ(publisher->locationImage()->image()->name(), "locationIcon");

    // A type no row knows shows its title alone.
    auto other = screen->cell(3);
    EXPECT_EQ(other->displayedText(), "第3行");
    // No right label is made for that type.
    EXPECT_FALSE(other->rightLabel());
}

TEST_F(EditTaskCellTest, TagChipsRunFromTheRightEdgeFourToALine) {
    for (const double width : {375.0, 320.0}) {
        // Counts 0, 2 and 4 fit one line; 5 forces a second.
        for (const std::size_t count : {0u, 2u, 4u, 5u}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(width)) + " pt, " + std::to_string(count) + " tags");
            foundation::Settings::shared().set("screen.width", std::to_string(static_cast<int>(width)));
            checkChips(width, count);
            releaseScreens();
        }
    }
}

void EditTaskCellTest::checkChips(double width, std::size_t count) {
    const std::vector<std::string> names = {"音乐", "户外运动", "美食", "读书", "夜景"};
    Row row{.type = EditTaskCell::kTagsType};
    // Chips take the names in order; count is at most the five names.
    for (std::size_t i = 0; i < count; ++i) row.tags.push_back(tag(names[i]));
    auto screen = showRows({row});
    auto cell = screen->cell(0);
    const auto& chips = cell->tagLabels();
    ASSERT_EQ(chips.size(), count);

    // Two lines of 22.5-pt chips for more than four, else one filling the row less 20.
    const double height = count > 4 ? 22.5 : 24;
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(names[i]);
        const ui::Rect chip = chips[i]->frame();
        EXPECT_EQ(chips[i]->text(), names[i]);
        EXPECT_EQ(chips[i]->superview(), cell->contentView());
        // Each chip is its text's width at 14 points plus 10.
        EXPECT_DOUBLE_EQ(chip.width(), measured(names[i], 14) + 10);
        EXPECT_EQ(chip.height(), height);
        // Chips after the fourth start the second line at y = height + 20, that is 42.5.
        EXPECT_EQ(chip.minY(), i < 4 ? 10 : height + 20);
        // Each line starts at the right edge; the next chip ends 10 pt left of the whole
        // x of the one before.
        const double right = i % 4 == 0 ? width - 10 : std::trunc(chips[i - 1]->frame().minX()) - 10;
        EXPECT_DOUBLE_EQ(chip.maxX(), right);
    }
    // A reload makes the chips anew: no chip is left behind.
    screen->reload();
    EXPECT_EQ(cell->tagLabels().size(), count);
    std::size_t onRow = 0;
    // TagLabels are counted among the content view's subviews, so any chip left from the first
    // layout raises the count.
    for (const auto& v : cell->contentView()->subviews()) onRow += v->isKindOf<widgets::TagLabel>() ? 1 : 0;
    EXPECT_EQ(onRow, count);
}

TEST_F(EditTaskCellTest, DigitRowsTakeTenDigitsAndNoPointAndReportTheWholeText) {
    auto screen = showRows({{.type = EditTaskCell::kTextType, .inputType = EditTaskCell::kDigits, .right = {"Q码", "请输入门票"}},
                            {.type = EditTaskCell::kTextType, .inputType = EditTaskCell::kFreeText, .right = {"", "请输入详细内容"}}});
    auto digits = screen->cell(0)->textField();
    // The digits row gets a decimal pad, yet the steps below show a typed point is still rejected.
    EXPECT_EQ(digits->keyboardType(), ui::TextInput::KeyboardType::DecimalPad);

    struct Step {
        const char* name;
        std::function<void()> act;
        std::string text;
    };
    // Each step acts on the field and names the text it must hold afterwards; rejected input
    // leaves the text as it was.
    const Step steps[] = {
        {"digits", [&] { TextInputDriver::type(digits, "12"); }, "12"},
        {"a point", [&] { TextInputDriver::type(digits, "."); }, "12"},
        {"letters", [&] { TextInputDriver::type(digits, "ab"); }, "12"},
        {"up to ten digits", [&] { TextInputDriver::type(digits, "34567890"); }, "1234567890"},
        {"an eleventh digit", [&] { TextInputDriver::type(digits, "1"); }, "1234567890"},
        {"delete", [&] { TextInputDriver::deleteBackward(digits, 2); }, "12345678"},
        {"a paste with a letter", [&] { TextInputDriver::paste(digits, "9a"); }, "12345678"},
        {"a paste of digits", [&] { TextInputDriver::paste(digits, "90"); }, "1234567890"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(digits->text(), step.text);
    }
    // Typing reports once per accepted character and each deleted character reports once. The
    // digit paste reports once, and the rejected paste and the rejected characters report nothing.
    EXPECT_EQ(*screen->reports, (std::vector<std::string>{"text 1", "text 12", "text 123", "text 1234", "text 12345",
                                                          "text 123456", "text 1234567", "text 12345678",
                                                          "text 123456789", "text 1234567890", "text 123456789",
                                                          "text 12345678", "text 1234567890"}));

    screen->reports->clear();
    auto free = screen->cell(1)->textField();
    EXPECT_EQ(free->keyboardType(), ui::TextInput::KeyboardType::Default);
    // The free-text row takes letters, a point and a pasted character, each reported.
    TextInputDriver::type(free, "a.1");
    TextInputDriver::paste(free, "好");
    EXPECT_EQ(free->text(), "a.1好");
    EXPECT_EQ(*screen->reports, (std::vector<std::string>{"text a", "text a.", "text a.1", "text a.1好"}));
}

TEST_F(EditTaskCellTest, TheInputTypeCountsOnlyWhenTheFieldIsMade) {
    auto screen = showRows({{.type = EditTaskCell::kTextType, .inputType = EditTaskCell::kFreeText, .right = {"", "主题"}},
                            {.type = EditTaskCell::kTextType, .inputType = EditTaskCell::kDigits, .right = {"Q码", "奖励"}}});
    auto made = screen->cell(0)->textField();
    // The input types are swapped after both fields exist; the reload must change neither field's
    // filtering.
    screen->rows[0].inputType = EditTaskCell::kDigits;
    screen->rows[1].inputType = EditTaskCell::kFreeText;
    screen->reload();

    ASSERT_EQ(screen->cell(0)->textField(), made) << "the field is made once";
    TextInputDriver::type(made, "ab.");
    EXPECT_EQ(made->text(), "ab.");
    EXPECT_EQ(made->keyboardType(), ui::TextInput::KeyboardType::Default);
    auto digits = screen->cell(1)->textField();
    // Row 1 still filters as digits: "7x" leaves "7".
    TextInputDriver::type(digits, "7x");
    EXPECT_EQ(digits->text(), "7");
}

TEST_F(EditTaskCellTest, TheGenderSegmentStartsAtMaleReportsItsIndexAndKeepsItAcrossReloads) {
    auto screen = showRows({{.type = EditTaskCell::kGenderType}});
    auto segment = screen->cell(0)->rightSegment();
    ASSERT_TRUE(segment);
    EXPECT_EQ(segment->items(), (std::vector<std::string>{"男", "女"}));
    EXPECT_EQ(segment->selectedSegmentIndex(), 0);
    // The 78-point segment ends 15 points from the 375 edge, at x 375 - 93 = 282.
    EXPECT_EQ(segment->frame(), (ui::Rect{375 - 93, 9.5, 78, 25}));

    tapSegment(*segment, 1);
    // The reload reuses the same segment, and it keeps index 1.
    screen->reload();
    EXPECT_EQ(screen->cell(0)->rightSegment(), segment);
    EXPECT_EQ(segment->selectedSegmentIndex(), 1);
    EXPECT_FALSE(segment->isHidden());
    tapSegment(*segment, 0);
    // Only the two taps report; the starting selection and the reload add nothing.
    EXPECT_EQ(*screen->reports, (std::vector<std::string>{"gender 1", "gender 0"}));
}

TEST_F(EditTaskCellTest, TheChannelRowReportsTheFirstChannelOnceAndKeepsAPickAcrossReloads) {
    // Held until the row has been looked at: a quick answer must not come first.
    qvtest::FixtureServer::Reply held = page(jsonTexts(std::vector<browse::ChannelRequestModel>{
                                                 channel("c1", "音乐"), channel("c2", "户外"), channel("c3", "游戏")}),
                                             false);
    // The 30-second delay holds the reply until releaseHeldReplies, so the row's state before the
    // list arrives can be read.
    held.delaySeconds = 30;
    server.replyOnce(api(kCellChannelsPath), held);
    auto screen = showRows({{.type = EditTaskCell::kChannelType}});
    auto cell = screen->cell(0);
    EXPECT_EQ(cell->chosenChannelText(), "不限") << "until the list comes";
    EXPECT_EQ(cell->chooseButton()->frame(), (ui::Rect{375 - 115, 9.5, 100, 25}));
    // The request must have reached the server before the held reply is let go.
    ASSERT_TRUE(server.waitForRequestsFor(api(kCellChannelsPath), 1, kWait));
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(1));
    // The first channel of the list is shown and reported as c1.
    EXPECT_EQ(cell->chosenChannelText(), "音乐");
    EXPECT_EQ(*screen->reports, std::vector<std::string>{"channel c1"});

    // A reload shows the channel reported last, asks nothing and reports nothing.
    const auto first = cell->chooseButton();
    screen->reload();
    runUntilIdle();
    // Each reload makes a new choose button and removes the old one from its superview, while the
    // shown channel stays.
    EXPECT_NE(cell->chooseButton(), first) << "the button is made anew";
    EXPECT_FALSE(first->superview());
    EXPECT_EQ(cell->chosenChannelText(), "音乐");

    // A pick from the menu is shown, reported, and kept by the next reload.
    ASSERT_TRUE(TouchDriver::tap(cell->chooseButton()));
    // The menu lists the channels in the server's order.
    EXPECT_EQ(menuTitles(), (std::vector<std::string>{"音乐", "户外", "游戏"}));
    tapMenuRow(1);
    EXPECT_EQ(cell->chosenChannelText(), "户外");
    screen->reload();
    runUntilIdle();
    EXPECT_EQ(cell->chosenChannelText(), "户外");
    // The log holds the first channel, then the pick. The two reloads neither asked nor reported.
    EXPECT_EQ(*screen->reports, (std::vector<std::string>{"channel c1", "channel c2"}));
    EXPECT_EQ(requestsTo(kCellChannelsPath).size(), 1u);
}

TEST_F(EditTaskCellTest, AnEmptyChannelListShowsNoNameReportsNothingAndOpensAnEmptyMenu) {
    scriptChannels({});
    auto screen = showRows({{.type = EditTaskCell::kChannelType}});
    ASSERT_TRUE(awaitReplies(1));
    auto cell = screen->cell(0);
    // An empty list shows an empty text, not "不限", and nothing is reported.
    EXPECT_EQ(cell->chosenChannelText(), "");
    screen->reload();
    EXPECT_EQ(cell->chosenChannelText(), "");
    ASSERT_TRUE(TouchDriver::tap(cell->chooseButton()));
    EXPECT_TRUE(menuTitles().empty());
    EXPECT_TRUE(screen->reports->empty());
    EXPECT_EQ(requestsTo(kCellChannelsPath).size(), 1u);
}

TEST_F(EditTaskCellTest, AFailedChannelListIsAThreeSecondToastAndTheNextReloadAsksAgain) {
    server.replyOnce(api(kCellChannelsPath), refused("频道加载失败"));
    auto screen = showRows({{.type = EditTaskCell::kChannelType}});
    ASSERT_TRUE(awaitReplies(1));
    auto toast = WidgetFinder::lastToast(screen->view());
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text(), "频道加载失败");
    // The failure is a 3-second bottom toast carrying the server's message.
    EXPECT_EQ(toast->duration(), 3.0);
    EXPECT_EQ(toast->position(), ui::ToastView::Position::Bottom);
    // After a failure the row stays at "不限" and reports nothing.
    EXPECT_EQ(screen->cell(0)->chosenChannelText(), "不限");
    EXPECT_TRUE(screen->reports->empty());

    // No list has come: a reload asks again, and the answer is reported.
    scriptChannels({channel("c4", "聊天")});
    // Since no list arrived, this reload asks again.
    screen->reload();
    ASSERT_TRUE(awaitReplies(2));
    EXPECT_EQ(screen->cell(0)->chosenChannelText(), "聊天");
    EXPECT_EQ(*screen->reports, std::vector<std::string>{"channel c4"});
}

TEST_F(EditTaskCellTest, AChannelRowOnNoScreenToastsItsFailureOnTheWindow) {
    server.replyOnce(api(kCellChannelsPath), refused("频道加载失败"));
    // A cell made outside any table, so its failure toast goes to the window.
    auto cell = EditTaskCell::make("cellId00");
    cell->setLeftDatas({"所属频道"});
    // setCellType alone sends the channel request.
    cell->setCellType(EditTaskCell::kChannelType);
    ASSERT_TRUE(awaitReplies(1));
    const auto toasts = WidgetFinder::windowToasts();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->text(), "频道加载失败");
    EXPECT_EQ(toasts[0]->duration(), 3.0);
}

TEST_F(EditTaskCellTest, AChannelReplyForACellThatWentChangesNothing) {
    server.replyOnce(api(kCellChannelsPath), page(jsonTexts(std::vector{channel("c1", "音乐")}), false));
    // The counter outlives the cell that increments it.
    auto reports = std::make_shared<int>(0);
    {
        // The cell goes at the end of this block, before the reply arrives, and the reply must not
        // reach its block.
        auto cell = EditTaskCell::make("cellId00");
        cell->channelChangedBlcok = [reports](const browse::ChannelRequestModel&) { ++*reports; };
        cell->setCellType(EditTaskCell::kChannelType);
    }
    ASSERT_TRUE(awaitReplies(1));
    EXPECT_EQ(*reports, 0);
}
