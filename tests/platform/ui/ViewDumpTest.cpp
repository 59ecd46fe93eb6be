/*
 * Builds one fixed screen and checks its text dump against a golden file and against filtering
 * options. The screen holds a header with a caption, a bare hairline layer, a clipped half-scale
 * card with a gradient and a masked caption, and a hidden strip. ViewFinder lookups by tag, class,
 * id, text and type run on the same tree, along with visibility checks and what is frontmost at a
 * point. A table cell test checks that the cell reads its labels in position order and that empty
 * labels can be left out of a dump.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/Golden.h"
#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "support/ViewDump.h"
#include "support/ViewFinder.h"
#include "ui/GradientLayer.h"
#include "ui/Label.h"
#include "ui/ShapeLayer.h"
#include "ui/TableViewCell.h"
#include "ui/View.h"

using namespace ui;
using qvtest::Golden;
using qvtest::ViewDump;
using qvtest::ViewFinder;

namespace {

// A stand-in for a text-showing view: what it shows is public, its secret is not.
class Caption : public View {
    QV_VIEW_CLASS(Caption, View)
public:
    Caption(const Rect& frame, std::string text, std::string secret = {})
        : View(frame), text_(std::move(text)), secret_(std::move(secret)) {
        // The caption takes no touches, so taps and hit tests fall through to the view beneath it.
        setUserInteractionEnabled(false);
    }
    // An empty secret shows the text. Any other secret shows as one star per character, so dumps
    // and text searches never see it.
    std::string displayedText() const override { return secret_.empty() ? text_ : std::string(secret_.size(), '*'); }

private:
    std::string text_;
    std::string secret_;
};

}  // namespace

class ViewDumpTest : public UiTest {
protected:
    std::shared_ptr<View> buildScreen() {
        auto root = View::make({0, 0, 375, 667});
        root->setBackgroundColor(Color::white());
        auto header = View::make({0, 0, 375, 64});
        header->setTag(100);
        header->setBackgroundColor(Color::rgb(1, 0.5, 0));
        auto title = foundation::Object::create<Caption>(Rect{100, 20, 175, 44}, "直播间");
        header->addSubview(title);
        root->addSubview(header);

        // A layer with no view. It appears in the full dump and disappears when layers are
        // excluded.
        auto line = ShapeLayer::make();
        Path p;
        p.moveTo({0, 64.5});
        p.lineTo({375, 64.5});
        line->setPath(p);
        line->setFillColor(std::nullopt);
        line->setStrokeColor(Color::lightGray());
        line->setLineWidth(0.5);
        root->layer()->addSublayer(line);

        auto card = View::make({15, 80, 345, 200.25});
        card->setAccessibilityIdentifier("room-card");
        card->layer()->setCornerRadius(8);
        card->setClipsToBounds(true);
        card->setTransform(AffineTransform::makeScale(0.5, 0.5));
        auto fade = GradientLayer::make();
        fade->setColors({Color::clear(), Color::black().withAlpha(0.5)});
        fade->setFrame({0, 150, 345, 50});
        card->layer()->addSublayer(fade);
        card->addSubview(foundation::Object::create<Caption>(Rect{10, 10, 100, 20}, "password", "123456"));
        root->addSubview(card);

        // Hidden and half transparent, so it is dropped when hidden views are excluded and is
        // never visible or frontmost.
        auto hidden = View::make({0, 600, 375, 67});
        hidden->setHidden(true);
        hidden->setAlpha(0.5);
        root->addSubview(hidden);
        return root;
    }
};

TEST_F(ViewDumpTest, TreeDumpMatchesGolden) {
    auto root = buildScreen();
    EXPECT_TRUE(Golden::matches("ui/view_tree_basic", ViewDump::dump(*root)));
    ViewDump::Options visibleOnly;
    visibleOnly.includeHidden = false;
    visibleOnly.includeLayers = false;
    const std::string brief = ViewDump::dump(*root, visibleOnly);
    EXPECT_EQ(brief.find("hidden=1"), std::string::npos);
    EXPECT_EQ(brief.find("- ShapeLayer"), std::string::npos);
    EXPECT_EQ(brief.find("123456"), std::string::npos) << "secret text never reaches a dump";
}

TEST_F(ViewDumpTest, FindersAndVisibility) {
    auto root = buildScreen();
    window()->addSubview(root);
    EXPECT_EQ(ViewFinder::byTag(root, 100)->frame(), Rect(0, 0, 375, 64));
    EXPECT_EQ(ViewFinder::byClassName(root, "Caption").size(), 2u);
    // Class-name lookup counts subclasses too: root, header, card, strip and both captions make
    // six.
    EXPECT_EQ(ViewFinder::byClassName(root, "View").size(), 6u);
    EXPECT_EQ(ViewFinder::ofType<Caption>(root).size(), 2u);
    auto card = ViewFinder::byAccessibilityId(root, "room-card");
    ASSERT_TRUE(card);
    auto titles = ViewFinder::byText(root, "直播间");
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_TRUE(ViewFinder::isVisible(*titles.front()));
    EXPECT_FALSE(ViewFinder::isVisible(*root->subviews().back()));
    // The caption is not interactive: a tap on it lands on the header.
    EXPECT_FALSE(qvtest::TouchDriver::tap(*titles.front()));

    // What is drawn frontmost at a point: the caption, touches or not; not the hidden strip;
    // a subview only where its clipping card leaves it.
    const Point titleMiddle = titles.front()->convertRect(titles.front()->bounds(), nullptr).center();
    EXPECT_EQ(ViewFinder::frontmostAt(window(), titleMiddle), titles.front());
    // The point falls in the hidden strip, which is skipped, so the root behind it is frontmost.
    EXPECT_EQ(ViewFinder::frontmostAt(window(), {10, 630}), root);
    // Far larger than the card, so only the card's clipping limits where it can be found.
    auto spill = View::make({-1000, -1000, 3000, 3000});
    card->addSubview(spill);
    const Rect cardRect = card->convertRect(card->bounds(), nullptr);
    EXPECT_EQ(ViewFinder::frontmostAt(window(), cardRect.center()), spill);
    EXPECT_EQ(ViewFinder::frontmostAt(window(), {cardRect.midX(), cardRect.maxY() + 10}), root);
    // x = -1 lies outside every view in this tree.
    EXPECT_EQ(ViewFinder::frontmostAt(window(), {-1, 10}), nullptr);
}

TEST_F(ViewDumpTest, EmptyLabelsCanBeLeftOutAndCellsReadTheirTextsInOrder) {
    // A custom cell that leaves its own text label empty: a title line, then
    // a price at the right of the first line and a hidden badge.
    auto cell = TableViewCell::make();
    auto title = Label::make({15, 4, 200, 20});
    title->setText("Room 7");
    auto price = Label::make({250, 6, 60, 18});
    price->setText("9 coins");
    auto detail = Label::make({15, 26, 200, 16});
    detail->setText("3 watching");
    auto badge = Label::make({100, 26, 30, 16});
    badge->setText("new");
    badge->setHidden(true);
    // The labels are added out of order. The expected text shows the cell reading them by place
    // (title, price on the first line, then detail) and skipping the hidden badge.
    for (const auto& label : {detail, price, title, badge}) cell->contentView()->addSubview(label);
    EXPECT_EQ(cell->displayedText(), "Room 7 9 coins 3 watching");

    ViewDump::Options brief;
    brief.skipEmptyLabels = true;
    const std::string full = ViewDump::dump(cell);
    const std::string trimmed = ViewDump::dump(cell, brief);
    // This is the cell's own empty text label, spanning the content width. skipEmptyLabels removes
    // it from the dump.
    EXPECT_NE(full.find("Label frame=(15 0; 290 44)"), std::string::npos) << full;
    EXPECT_EQ(trimmed.find("Label frame=(15 0; 290 44)"), std::string::npos) << trimmed;
    EXPECT_NE(trimmed.find("text=\"9 coins\""), std::string::npos);
}
