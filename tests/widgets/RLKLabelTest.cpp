/*
 * Tests the label whose integer alignment type decides where its text rect sits inside its bounds.
 * Types 0–3 are the four corners and 7 is top left. Types 4, 5 and 8 are centred, while 6, 9 and
 * -1 are centred vertically at the left edge. Each case checks both the computed rect and the rect
 * actually drawn, and a separate test covers the default type and text larger than the label.
 */
#include <gtest/gtest.h>

#include "support/UiTest.h"
#include "ui/Renderer.h"
#include "ui/TextMeasurer.h"
#include "widgets/RLKLabel.h"

using namespace ui;
using widgets::RLKLabel;

namespace {

class RLKLabelTest : public UiTest {};

TEST_F(RLKLabelTest, EachTypePlacesTheTextWhereItSaysAndDrawsItThere) {
    // The text is measured once with the same font, so each expected rect uses exactly the size
    // the label will use.
    const Size s = TextMeasurer::size("Hi", Font::systemFont(17));
    const double w = s.width, h = s.height;
    struct Case {
        int64_t type;
        Point origin;
    };
    // In a 200×100 bounds, for example, type 3 puts the text at (200 − w, 100 − h), and type 4
    // halves both gaps.
    const Case cases[] = {
        {0, {0, 0}},
        {1, {200 - w, 0}},
        {2, {0, 100 - h}},
        {3, {200 - w, 100 - h}},
        {4, {(200 - w) / 2, (100 - h) / 2}},
        {5, {(200 - w) / 2, (100 - h) / 2}},
        {6, {0, (100 - h) / 2}},
        {7, {0, 0}},
        {8, {(200 - w) / 2, (100 - h) / 2}},
        {9, {0, (100 - h) / 2}},
        {-1, {0, (100 - h) / 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto label = RLKLabel::labelWithAlignmentType(c.type);
        // The frame's origin of (10, 10) plays no part, because the rect is computed in the
        // label's own bounds.
        label->setFrame({10, 10, 200, 100});
        label->setText("Hi");
        window()->addSubview(label);
        const Rect expected{c.origin, s};
        EXPECT_EQ(label->textRectForBounds(label->bounds(), label->numberOfLines()), expected);
        Renderer::renderBitmap(*label);
        EXPECT_EQ(label->drawnTextRect(), expected);
        label->removeFromSuperview();
    }
}

TEST_F(RLKLabelTest, KeepsTheTypeItIsMadeWithUntilSetAndTextLongerThanTheLabelKeepsItsSize) {
    auto label = RLKLabel::labelWithAlignmentType(0);
    EXPECT_EQ(label->textAlignmentType(), 0);
    label->setTextAlignmentType(3);
    EXPECT_EQ(label->textAlignmentType(), 3);
    EXPECT_EQ(RLKLabel::make()->textAlignmentType(), RLKLabel::Left);

    // Two lines in a label too short for them: the inherited size, at the bottom right.
    label->setFrame({0, 0, 60, 30});
    label->setNumberOfLines(0);
    label->setText("一二三四五六七八九十");
    // The base class's rect is larger than 60×30 here, yet type 3 keeps its size and anchors it
    // bottom right, so its origin goes negative.
    const Rect inherited = label->Label::textRectForBounds(label->bounds(), 0);
    EXPECT_EQ(label->textRectForBounds(label->bounds(), 0),
              (Rect{60 - inherited.width(), 30 - inherited.height(), inherited.width(), inherited.height()}));
}

}  // namespace
