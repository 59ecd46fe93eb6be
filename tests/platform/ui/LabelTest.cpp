/*
 * Checks Label and ImageView behaviour inside the window that the UiTest fixture provides:
 * hit-testing against the interaction flag, sizing against TextMeasurer, line breaking, truncation
 * and font shrinking, the text-rect override hook, debug dumps, and named-image geometry. Each
 * test builds views, drives them, and compares the result with fixed numbers or with sizes that
 * TextMeasurer measures for the same text and font.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "support/ViewDump.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextMeasurer.h"

using namespace ui;
using qvtest::TouchDriver;
using qvtest::ViewDump;

class LabelTest : public UiTest {};

TEST_F(LabelTest, LabelsAndImageViewsStartNonInteractiveButTakeTapsWhenEnabled) {
    auto label = Label::make({0, 100, 200, 30});
    auto image = ImageView::make(Rect{0, 200, 50, 50});
    window()->addSubview(label);
    window()->addSubview(image);
    EXPECT_FALSE(label->isUserInteractionEnabled());
    EXPECT_FALSE(image->isUserInteractionEnabled());
    // tapAt returns the view that received the touch; with interaction off the label is passed
    // over and the window behind it gets the tap.
    EXPECT_EQ(TouchDriver::tapAt(window(), {10, 110}), window()) << "the touch goes to what is behind";

    int taps = 0;
    label->addGestureRecognizer(TapGestureRecognizer::make([&](GestureRecognizer& g) {
        EXPECT_EQ(g.view(), label);
        ++taps;
    }));
    // The recognizer is attached first, but the tap only reaches it once interaction is switched
    // on.
    label->setUserInteractionEnabled(true);
    EXPECT_EQ(TouchDriver::tapAt(window(), {10, 110}), label);
    EXPECT_EQ(taps, 1);
}

TEST_F(LabelTest, SizeToFitMeasuresOneLineOrWrapsToTheWidthForMultiLineLabels) {
    auto label = Label::make({0, 0, 100, 10});
    label->setFont(Font::systemFont(14));
    label->setText("今天直播 开始了 hello");
    label->sizeToFit();
    const Size one = TextMeasurer::size(label->text(), label->font());
    // The expected size is the one-line measure rounded up on each axis, so a measured width of
    // 93.2 becomes 94.
    EXPECT_EQ(label->frame().size, (Size{std::ceil(one.width), std::ceil(one.height)}));

    label->setFrame({0, 0, 100, 10});
    // With zero lines the label wraps to its current width of 100 and has no line cap, which
    // matches boundingRect with a zero height.
    label->setNumberOfLines(0);
    label->sizeToFit();
    const Rect wrapped = TextMeasurer::boundingRect(label->text(), label->font(), {100, 0});
    EXPECT_EQ(label->frame().size, (Size{std::ceil(wrapped.size.width), std::ceil(wrapped.size.height)}));
    // Wrapping the same text into 100 points must take more than one line, so the height grows.
    EXPECT_GT(label->frame().size.height, one.height);
}

TEST_F(LabelTest, DisplayedLinesTruncateShrinkAndFollowAttributedRuns) {
    const Font f = Font::systemFont(16);
    auto label = Label::make({0, 0, 0, 30});
    label->setFont(f);
    label->setText("一二三四五六七八九十");
    // The width holds exactly five of the ten glyphs, so a one-line label must cut the text and
    // end it with an ellipsis.
    label->setFrame({0, 0, TextMeasurer::width("一二三四五", f), 30});
    auto lines = label->displayedLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(label->isTruncated());
    EXPECT_TRUE(lines[0].text.ends_with("…")) << lines[0].text;

    label->setNumberOfLines(2);
    // A height of 100 leaves room for two lines, and the break falls exactly after the fifth
    // glyph.
    label->setFrame({0, 0, label->frame().size.width, 100});
    lines = label->displayedLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "一二三四五");
    EXPECT_EQ(lines[1].text, "六七八九十");
    EXPECT_FALSE(label->isTruncated());

    // Shrinking: a one-line text too wide is drawn smaller, within the floor.
    label->setNumberOfLines(1);
    label->setAdjustsFontSizeToFitWidth(true);
    // Fitting ten glyphs into the width of five halves the size: 16 × 5/10 = 8.
    EXPECT_DOUBLE_EQ(label->effectiveFontSize(), 8) << "ten glyphs in the width of five";
    EXPECT_FALSE(label->isTruncated());
    label->setMinimumScaleFactor(0.75);
    // The floor is 16 × 0.75 = 12, and at 12 the text still overflows, so it is also truncated.
    EXPECT_DOUBLE_EQ(label->effectiveFontSize(), 12);
    EXPECT_TRUE(label->isTruncated());

    // Attributed text replaces the plain text and back.
    AttributedString styled("余额 100");
    TextAttributes big;
    big.font = Font::boldSystemFont(20);
    big.color = Color::red();
    styled.addAttributesToFirstOccurrence("100", big);
    // The styled run covers only "100", and text() returns the plain characters of the attributed
    // string.
    label->setAttributedText(styled);
    EXPECT_EQ(label->text(), "余额 100");
    label->setText("plain");
    // Setting plain text discards the attributed text.
    EXPECT_FALSE(label->attributedText().has_value());
}

TEST_F(LabelTest, TextRectHookGetsTheInheritedCentredRectAndDrawsWhereTheSubclassSays) {
    // A label that pins its text to the top left, as the app's alignment label does.
    class TopLeft : public Label {
    public:
        using Label::Label;
        // Records the centred rect that the base class computes, then moves it to the bounds
        // origin while keeping its size.
        Rect textRectForBounds(const Rect& b, int lines) const override {
            Rect r = Label::textRectForBounds(b, lines);
            inherited = r;
            r.origin = b.origin;
            return r;
        }
        void drawTextInRect(const Rect&) override {
            // Ignores the rect it is given and draws into the rect from its own override.
            Label::drawTextInRect(textRectForBounds(bounds(), numberOfLines()));
        }
        // Mutable so that the const override can record what it inherited.
        mutable Rect inherited;
    };
    auto label = foundation::Object::create<TopLeft>(Rect{0, 0, 200, 100});
    window()->addSubview(label);
    label->setText("Hi");
    runUntilIdle();
    const Size s = TextMeasurer::size("Hi", label->font());
    label->textRectForBounds(label->bounds(), 1);
    // The base rect is centred vertically, y = (100 − h)/2, and starts at x 0.
    EXPECT_EQ(label->inherited, (Rect{0, (100 - s.height) / 2, s.width, s.height}));
    // drawnTextRect reports the rect that reached the base drawTextInRect during the pass run by
    // runUntilIdle.
    EXPECT_EQ(label->drawnTextRect(), (Rect{0, 0, s.width, s.height}));
    EXPECT_GE(label->drawCount(), 1);
}

TEST_F(LabelTest, DumpsShowTextFontAndTruncation) {
    auto label = Label::make({0, 0, 20, 20});
    label->setText("a \"long\" text");
    label->setTextColor(Color::red());
    label->setTextAlignment(TextAlignment::Center);
    // A width of 20 forces truncated=1, the default font shows as System 17, and the quotes inside
    // the text are escaped in the dump.
    EXPECT_EQ(ViewDump::dump(*label),
              "Label frame=(0 0; 20 20) interaction=0 font=System 17 color=#FF0000 align=center truncated=1 "
              "text=\"a \\\"long\\\" text\"\n");
}

TEST_F(LabelTest, ImageViewsTellWhichNamedImageShowsAndWhereItLands) {
    Image::registerNamed("avatar", {40, 20});
    auto view = ImageView::make(Rect{0, 0, 100, 100});
    // With no image set, the shown name is empty.
    EXPECT_EQ(view->shownImageName(), "");
    view->setImage(Image::named("avatar"));
    view->setHighlightedImage(Image::named("avatar_h"));
    EXPECT_EQ(view->shownImageName(), "avatar");
    view->setHighlighted(true);
    EXPECT_EQ(view->shownImageName(), "avatar_h");
    // named returns an image even for a name that was never registered, and isKnown tells the two
    // cases apart.
    EXPECT_FALSE(view->shownImage()->isKnown()) << "never registered";
    view->setHighlighted(false);

    view->setContentMode(View::ContentMode::ScaleAspectFit);
    // Aspect fit scales the 40×20 image by 2.5 to 100×50 and centres it: y = (100 − 50)/2 = 25.
    EXPECT_EQ(view->imageRect(), (Rect{0, 25, 100, 50}));
    view->setContentMode(View::ContentMode::ScaleAspectFill);
    // Aspect fill scales by 5 to 200×100 and centres it: x = (100 − 200)/2 = −50.
    EXPECT_EQ(view->imageRect(), (Rect{-50, 0, 200, 100}));
    view->sizeToFit();
    // sizeToFit takes the image's registered natural size.
    EXPECT_EQ(view->frame().size, (Size{40, 20}));
    EXPECT_EQ(ViewDump::dump(*view), "ImageView frame=(0 0; 40 20) interaction=0 image=avatar mode=fill\n");

    // An empty name yields no image at all.
    EXPECT_EQ(Image::named(""), nullptr);
    EXPECT_TRUE(Image::sameContent(Image::named("avatar").get(), view->image().get()));
    // sameContent compares contents, so two separately made red 1×1 fills match.
    EXPECT_TRUE(Image::sameContent(Image::filled(Color::red(), {1, 1}).get(), Image::filled(Color::red(), {1, 1}).get()));
    EXPECT_FALSE(Image::sameContent(Image::filled(Color::red(), {1, 1}).get(), Image::named("avatar").get()));
    // Clears the registry so that "avatar" does not carry over into other tests.
    Image::clearRegistry();
}
