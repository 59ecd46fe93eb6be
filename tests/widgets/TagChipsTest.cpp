/*
 * Covers the two tag chips and the record helpers. TagLabel is a fixed salmon label whose tag
 * model never writes its text. DeleteTagLabel pairs a title with a tappable icon and takes its
 * title from its tag model. It mirrors its tag onto the icon, puts the title and icon back on each
 * layout pass, and accepts only touch-up-inside targets, which it attaches to the icon. TagRecords
 * wraps tag values into shared records and compares them by pointer, not by their fields.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/NamedException.h"
#include "models/profile/SystemTagResponseModel.h"
#include "shell/ColorHex.h"
#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "ui/Control.h"
#include "ui/Image.h"
#include "widgets/DeleteTagLabel.h"
#include "widgets/TagLabel.h"
#include "widgets/TagRecords.h"

using namespace ui;
using qvtest::TouchDriver;
using widgets::DeleteTagLabel;
using widgets::TagLabel;
using widgets::TagRecords;

namespace {

std::shared_ptr<shell::TagModel> tagNamed(std::optional<std::string> name,
                                          std::optional<std::string> id = "1") {
    // The id defaults to "1", and either field may be left empty to test missing names.
    auto tag = std::make_shared<shell::TagModel>();
    tag->tagId = std::move(id);
    tag->tagName = std::move(name);
    return tag;
}

class TagChipsTest : public UiTest {
protected:
    // A chip of 120 x 30 in the window, its icon showing the delete picture.
    std::shared_ptr<DeleteTagLabel> chipInWindow(const Rect& frame = {20, 100, 120, 30}) {
        auto chip = DeleteTagLabel::make(frame);
        chip->setImage(Image::named("x-myTag"));
        window()->addSubview(chip);
        // Running the loop lets the chip's first layout pass place the title and icon before the
        // test reads any frame.
        runUntilIdle();
        return chip;
    }
    // The title fills the chip except for an 18 pt strip on the right, for example 102 x 30 in a
    // 120 x 30 chip.
    static Rect titleFrameFor(Size chip) { return {0, 0, chip.width - 18, chip.height}; }
    static Rect iconFrameFor(Size chip) {
        // The icon is a 14 pt square 18 pt from the right edge, centred vertically: at (102, 8) in
        // a 120 x 30 chip and at (142, 13) in a 160 x 40 one.
        return {chip.width - 18, (chip.height - 14) / 2, 14, 14};
    }
};

TEST_F(TagChipsTest, TagLabelIsASalmonChipWhoseTagNeverSetsItsText) {
    auto chip = TagLabel::make({0, 0, 80, 30});
    EXPECT_EQ(chip->backgroundColor(), shell::ColorHex::hexStringToColor("F4A19A"));
    EXPECT_EQ(chip->font().pointSize(), 13);
    EXPECT_EQ(chip->textColor(), Color::rgb(1.0, 0.9882, 0.9882));
    EXPECT_EQ(chip->textAlignment(), TextAlignment::Center);
    EXPECT_EQ(chip->layer()->cornerRadius(), 4);
    EXPECT_TRUE(chip->clipsToBounds());

    auto tag = tagNamed("旅行");
    chip->setTagModel(tag);
    EXPECT_EQ(chip->tagModel(), tag);
    EXPECT_EQ(chip->text(), "") << "an empty salmon rectangle until its creator sets a text";
    chip->setText("美食");
    chip->setTagModel(tagNamed("电影"));
    // The earlier text survives a second model, so only setText changes what the chip shows.
    EXPECT_EQ(chip->text(), "美食");
}

TEST_F(TagChipsTest, DeleteTagLabelStartsWithItsLookAndTakesTitlesFromItsTag) {
    auto chip = DeleteTagLabel::make({0, 0, 120, 30});
    EXPECT_EQ(chip->backgroundColor(), shell::ColorHex::hexStringToColor("F4A19A"));
    EXPECT_EQ(chip->layer()->cornerRadius(), 5);
    EXPECT_TRUE(chip->clipsToBounds());
    EXPECT_EQ(chip->titleLabel()->font().pointSize(), 15);
    EXPECT_EQ(chip->titleLabel()->textColor(), Color::white());
    EXPECT_EQ(chip->titleLabel()->textAlignment(), TextAlignment::Center);
    EXPECT_TRUE(chip->imageView()->isUserInteractionEnabled());
    EXPECT_EQ(chip->imageView()->image(), nullptr) << "the chip brings no icon of its own";
    // No separator line exists until setLineViewHidden is called.
    EXPECT_EQ(chip->lineView(), nullptr);

    auto tag = tagNamed("唱歌");
    chip->setTagModel(tag);
    EXPECT_EQ(chip->tagModel(), tag);
    EXPECT_EQ(chip->currentTitle(), "唱歌");
    EXPECT_EQ(chip->titleLabel()->text(), "唱歌");
    chip->setTagModel(tagNamed(std::nullopt));
    // A tag without a name clears the title to no value and leaves the label empty.
    EXPECT_EQ(chip->currentTitle(), std::nullopt);
    EXPECT_EQ(chip->titleLabel()->text(), "");

    // The number goes onto the icon too, so a handler seeing only the icon finds the chip.
    chip->setTag(72801);
    EXPECT_EQ(chip->tag(), 72801);
    EXPECT_EQ(chip->imageView()->tag(), 72801);
}

TEST_F(TagChipsTest, EveryLayoutPassPutsTheTitleAndTheIconBack) {
    struct Case {
        const char* name;
        std::function<void(DeleteTagLabel&)> disturb;
        std::function<void(DeleteTagLabel&)> relayout;
        Size size;  // the chip's size afterwards
    };
    auto moveIcon = [](DeleteTagLabel& c) { c.setImageCenterX(20); };
    auto growIcon = [](DeleteTagLabel& c) { c.setImageSize({20, 20}); };
    auto retitle = [](DeleteTagLabel& c) { c.setTitle("跳舞"); };
    auto reimage = [](DeleteTagLabel& c) { c.setImage(Image::named("x-myTag")); };
    auto pass = [](DeleteTagLabel& c) {
        c.setNeedsLayout();
        c.layoutIfNeeded();
    };
    auto resize = [this](DeleteTagLabel& c) {
        c.setFrame({20, 100, 160, 40});
        runUntilIdle();
    };
    const Case cases[] = {
        {"centre, then a title", moveIcon, retitle, {120, 30}},
        {"centre, then an image", moveIcon, reimage, {120, 30}},
        {"centre, then a layout pass", moveIcon, pass, {120, 30}},
        {"size, then a title", growIcon, retitle, {120, 30}},
        {"size, then a layout pass", growIcon, pass, {120, 30}},
        {"size, then a new chip size", growIcon, resize, {160, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto chip = chipInWindow();
        chip->setTitle("唱歌");
        const Rect before = chip->imageView()->frame();
        c.disturb(*chip);
        // The disturbance must really move the icon, or the restoring checks below would pass
        // without proving anything.
        EXPECT_NE(chip->imageView()->frame(), before)
            << "the disturbance shows until the next pass";
        // Each relayout must undo the disturbance. The frames are checked against the chip's size
        // afterwards, which is 160 x 40 only in the resize case.
        c.relayout(*chip);
        EXPECT_EQ(chip->titleLabel()->frame(), titleFrameFor(c.size));
        EXPECT_EQ(chip->imageView()->frame(), iconFrameFor(c.size));
        chip->removeFromSuperview();
    }

    // A given icon size keeps the icon's origin and switches the title to 13 pt for good.
    auto chip = chipInWindow();
    chip->setImageSize({20, 20});
    // (102, 8) is where the 14 pt icon sat in a 120 x 30 chip; only the icon's size changes.
    EXPECT_EQ(chip->imageView()->frame(), (Rect{102, 8, 20, 20}));
    EXPECT_EQ(chip->titleLabel()->font().pointSize(), 13);
    chip->setTitle("唱歌");
    EXPECT_EQ(chip->titleLabel()->font().pointSize(), 13);
}

TEST_F(TagChipsTest, ALongTitleIsCutOnOneLineAndTheSeparatorStaysWhereItWasPlaced) {
    auto chip = chipInWindow();
    chip->setTitle("一个非常非常非常长的标签名字");
    chip->titleLabel()->layoutIfNeeded();
    EXPECT_EQ(chip->titleLabel()->displayedLines().size(), 1u);
    EXPECT_TRUE(chip->titleLabel()->isTruncated());
    EXPECT_EQ(chip->frame(), (Rect{20, 100, 120, 30})) << "the chip does not grow";

    chip->setLineViewHidden(false);
    ASSERT_NE(chip->lineView(), nullptr);
    EXPECT_FALSE(chip->lineView()->isHidden());
    EXPECT_EQ(chip->lineView()->backgroundColor(), Color::white());
    // The line sits 24 pt from the chip's right edge at the chip's full height, fixed when
    // setLineViewHidden runs: 120 - 24 = 96 here.
    EXPECT_EQ(chip->lineView()->frame(), (Rect{96, 0, 0.5, 30}));
    chip->setFrame({20, 100, 200, 40});
    runUntilIdle();
    EXPECT_EQ(chip->lineView()->frame(), (Rect{96, 0, 0.5, 30}));
    chip->setLineViewHidden(true);
    EXPECT_TRUE(chip->lineView()->isHidden());
    // Calling setLineViewHidden again places the line anew for the 200 x 40 chip: x = 200 - 24 =
    // 176, height 40.
    EXPECT_EQ(chip->lineView()->frame(), (Rect{176, 0, 0.5, 40}));

    EXPECT_DOUBLE_EQ(DeleteTagLabel::getWidthWithText("", Font::systemFont(13)), 0);
    EXPECT_GT(DeleteTagLabel::getWidthWithText("唱歌跳舞", Font::systemFont(13)),
              DeleteTagLabel::getWidthWithText("唱歌", Font::systemFont(13)));
}

TEST_F(TagChipsTest, AnyEventButTouchUpInsideThrowsAndAttachesNothing) {
    // Single wrong events, a mask holding touch-up-inside together with another event, the full
    // mask and the empty mask all count as unsupported. Only the exact touch-up-inside value is
    // accepted.
    const unsigned events[] = {
        ControlEvent::TouchDown,
        ControlEvent::TouchUpOutside,
        ControlEvent::TouchUpInside | ControlEvent::TouchDown,
        ControlEvent::AllEvents,
        0,
    };
    for (unsigned e : events) {
        SCOPED_TRACE(e);
        auto chip = DeleteTagLabel::make({0, 0, 120, 30});
        bool thrown = false;
        try {
            chip->addTarget([](GestureRecognizer&) {}, e);
        } catch (const foundation::NamedException& error) {
            thrown = true;
            EXPECT_EQ(error.name(), "RLKAdaptButton");
            EXPECT_EQ(error.reason(), "目前点击时间仅仅支持UIControlEventTouchUpInside");
        }
        // The throw must come before anything is attached, so neither the chip nor its icon keeps
        // a recogniser.
        EXPECT_TRUE(thrown);
        EXPECT_TRUE(chip->imageView()->gestureRecognizers().empty());
        EXPECT_TRUE(chip->gestureRecognizers().empty());
    }
}

// A target whose method the chip's icon calls.
class IconTarget {
public:
    // Records the tag of the recogniser's view, or -1 when it has none, so the test can tell which
    // chip's icon fired.
    void iconTapped(GestureRecognizer& recognizer) {
        auto icon = recognizer.view();
        numbers.push_back(icon ? icon->tag() : -1);
    }
    std::vector<long> numbers;
};

TEST_F(TagChipsTest, ATapOnTheIconFiresWithTheIconAsTheRecognisersViewAndTheBodyFiresNothing) {
    auto chip = chipInWindow();
    chip->setTitle("唱歌");
    chip->setTag(72800);
    std::vector<std::shared_ptr<View>> views;
    // The recogniser comes back to the caller and is the icon's only one.
    auto recogniser = chip->addTarget([&views](GestureRecognizer& r) { views.push_back(r.view()); },
                                      ControlEvent::TouchUpInside);
    ASSERT_NE(recogniser, nullptr);
    EXPECT_EQ(recogniser->view(), chip->imageView());
    EXPECT_EQ(chip->imageView()->gestureRecognizers().size(), 1u);

    EXPECT_TRUE(TouchDriver::tap(*chip->imageView()));
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0], chip->imageView());

    // The title's middle and the chip's left end: no action.
    TouchDriver::tapAt(window(), {40, 115});
    TouchDriver::tapAt(window(), {22, 102});
    EXPECT_EQ(views.size(), 1u);

    // A target and its method, the target held weakly.
    auto other = chipInWindow({20, 200, 120, 30});
    other->setTag(721);
    auto target = std::make_shared<IconTarget>();
    // This overload calls iconTapped on the target through the icon's recogniser.
    other->addTarget(target, &IconTarget::iconTapped, ControlEvent::TouchUpInside);
    EXPECT_TRUE(TouchDriver::tap(*other->imageView()));
    EXPECT_EQ(target->numbers, (std::vector<long>{721}));
    std::weak_ptr<IconTarget> gone = target;
    target.reset();
    // Once the target is gone a tap is still delivered, and the chip has not kept the target
    // alive.
    EXPECT_TRUE(TouchDriver::tap(*other->imageView()));
    EXPECT_TRUE(gone.expired());
}

TEST_F(TagChipsTest, RecordsAreTagsByIdentityWrappedOncePerValue) {
    shell::TagModel value;
    value.tagId = "9";
    value.tagName = "唱歌";
    value.tagIndex = 3;
    // Two equal values give two records. contains compares pointers, so the address of the
    // original value is never found.
    const TagRecords::List records = TagRecords::wrap({value, value});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_NE(records[0], records[1]) << "equal fields, two tags";
    EXPECT_TRUE(TagRecords::contains(records, records[1].get()));
    EXPECT_FALSE(TagRecords::contains(records, &value));

    TagRecords::List list = {records[0], records[1], records[0]};
    // removeAll drops every entry with that pointer, here both copies of records[0].
    TagRecords::removeAll(list, records[0].get());
    EXPECT_EQ(list, (TagRecords::List{records[1]}));

    // values copies the fields back out of the records, in order.
    const auto values = TagRecords::values(records);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[1].tagId, "9");
    EXPECT_EQ(values[1].tagName, "唱歌");
    EXPECT_EQ(values[1].tagIndex, 3);

    profile::SystemTagResponseModel first, empty, last;
    first.tagList = {value};
    value.tagName = "跳舞";
    last.tagList = {value, value};
    // flatten joins the categories' lists in order, so 1 + 0 + 2 gives 3 records. The last two are
    // separate records even though their fields match.
    const auto flat = TagRecords::flatten({first, empty, last});
    ASSERT_EQ(flat.size(), 3u);
    EXPECT_EQ(flat[0]->tagName, "唱歌");
    EXPECT_EQ(flat[2]->tagName, "跳舞");
    EXPECT_NE(flat[1], flat[2]);
}

}  // namespace
