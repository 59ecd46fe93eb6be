/*
 * Tests for Button. Per-state title, image and colour values fall back to the normal state, and
 * image and title are placed from measured text, edge insets and alignment. A subclass can move
 * the parts through placement hooks it overrides. The image and title parts join the view tree
 * only once there is content, and dumps show the title. Layout checks derive the expected frames
 * from TextMeasurer and the title font, not fixed numbers, so they hold for any font metrics.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "support/ViewDump.h"
#include "support/ViewFinder.h"
#include "ui/Button.h"
#include "ui/TextMeasurer.h"

using namespace ui;
using qvtest::ViewDump;
using qvtest::ViewFinder;

class ButtonTest : public UiTest {};

TEST_F(ButtonTest, StatesWithoutTheirOwnValuesFallBackToNormal) {
    auto b = Button::make();
    EXPECT_EQ(b->currentTitle(), std::nullopt);
    // A system button's title colour defaults to its tint rather than to white.
    EXPECT_EQ(b->currentTitleColor(), Color::white()) << "a custom button's default title colour";
    EXPECT_EQ(Button::make(Button::Type::System)->currentTitleColor(), b->tintColor());

    auto normal = Image::named("btn_n");
    auto selected = Image::named("btn_s");
    b->setTitle("发送验证码");
    b->setTitleColor(Color::red());
    b->setImage(normal);
    b->setImage(selected, ControlState::Selected);
    b->setTitle("已选", ControlState::Selected);

    struct Case {
        bool enabled, selected, highlighted;
        const char* title;
        std::shared_ptr<Image> image;
    };
    const Case cases[] = {
        {true, false, false, "发送验证码", normal},
        {false, false, false, "发送验证码", normal},  // disabled: normal's title
        {true, false, true, "发送验证码", normal},   // highlighted: normal's
        {true, true, false, "已选", selected},
        {false, true, false, "发送验证码", normal},   // disabled|selected has none of its own: normal
    };
    for (const auto& c : cases) {
        b->setEnabled(c.enabled);
        b->setSelected(c.selected);
        b->setHighlighted(c.highlighted);
        EXPECT_EQ(b->currentTitle(), c.title) << b->state();
        EXPECT_EQ(b->currentImage(), c.image) << b->state();
        EXPECT_EQ(b->currentTitleColor(), Color::red()) << b->state();
        EXPECT_EQ(b->titleLabel()->text(), c.title) << "the label follows at once";
        EXPECT_EQ(b->displayedText(), c.title);
    }
    // A disabled title of its own wins while disabled.
    b->setSelected(false);
    b->setEnabled(false);
    b->setTitle("59秒后再获取", ControlState::Disabled);
    EXPECT_EQ(b->currentTitle(), "59秒后再获取");
    b->setEnabled(true);
    EXPECT_EQ(b->currentTitle(), "发送验证码");
    // Clearing the normal title leaves none.
    b->setTitle(std::nullopt);
    EXPECT_EQ(b->currentTitle(), std::nullopt);
    EXPECT_EQ(b->titleForState(ControlState::Disabled), "59秒后再获取");
}

TEST_F(ButtonTest, ImageAndTitleAreLaidOutFromTheMeasurerAndInsets) {
    // Registers a 20 by 20 image under this name; it is removed again at the end so it cannot
    // reach other tests.
    Image::registerNamed("icon", {20, 20});
    auto b = Button::make(Button::Type::Custom, {0, 0, 200, 60});
    window()->addSubview(b);
    b->setTitle("Follow");
    b->setImage(Image::named("icon"));
    b->layoutIfNeeded();
    const Font font = b->titleLabel()->font();
    EXPECT_EQ(font, Font::systemFont(15));
    const double tw = TextMeasurer::width("Follow", font);
    const double th = font.lineHeight();
    // Image and title are centred as one block 20 + tw wide: for example, tw 50 gives x0 = (200 -
    // 20 - 50) / 2 = 65, so the image sits at 65 and the title at 85.
    const double x0 = (200 - 20 - tw) / 2;
    // The image is also centred vertically: (60 - 20) / 2 = 20.
    EXPECT_EQ(b->imageView()->frame(), (Rect{x0, 20, 20, 20}));
    EXPECT_EQ(b->titleLabel()->frame(), (Rect{x0 + 20, (60 - th) / 2, tw, th}));

    // Edge insets move centred parts by half their difference.
    b->setImageEdgeInsets({0, 0, 0, 10});
    b->setTitleEdgeInsets({10, 0, 0, 0});
    b->layoutIfNeeded();
    EXPECT_EQ(b->imageView()->frame().origin.x, x0 - 5);
    EXPECT_EQ(b->titleLabel()->frame().origin.y, (60 - th) / 2 + 5);

    // Left alignment with content insets.
    b->setImageEdgeInsets({});
    b->setTitleEdgeInsets({});
    b->setContentEdgeInsets({0, 8, 0, 0});
    b->setContentHorizontalAlignment(Control::HorizontalAlignment::Left);
    b->layoutIfNeeded();
    // Left aligned, the image starts at the left content inset of 8 and the title right after it,
    // at 8 + 20 = 28.
    EXPECT_EQ(b->imageView()->frame().origin.x, 8);
    EXPECT_EQ(b->titleLabel()->frame().origin.x, 28);

    // A new title font re-lays out the button.
    b->titleLabel()->setFont(Font::boldSystemFont(18));
    b->layoutIfNeeded();
    EXPECT_EQ(b->titleLabel()->frame().size.width, TextMeasurer::width("Follow", Font::boldSystemFont(18)));

    // sizeToFit: content plus insets.
    b->sizeToFit();
    // The fitted width is the left inset of 8, plus the image's 20, plus the bold title's width,
    // with no right inset.
    EXPECT_EQ(b->frame().size.width, 8 + 20 + TextMeasurer::width("Follow", Font::boldSystemFont(18)));
    Image::clearRegistry();
}

TEST_F(ButtonTest, SubclassesPlaceTheirPartsThroughTheRectHooks) {
    // Image above the title, as a centre tab button does.
    class Stacked : public Button {
    public:
        using Button::Button;
        // The content rect here is the whole 60-wide bounds, so the image's x is (60 - 30) / 2 =
        // 15.
        Rect imageRectForContentRect(const Rect& c) const override { return {(c.width() - 30) / 2, 0, 30, 30}; }
        Rect titleRectForContentRect(const Rect& c) const override { return {0, 34, c.width(), 15}; }
    };
    auto b = foundation::Object::create<Stacked>(Rect{0, 0, 60, 49});
    window()->addSubview(b);
    b->setTitle("发布");
    b->setImage(Image::named("publish"));
    b->layoutIfNeeded();
    EXPECT_EQ(b->imageView()->frame(), (Rect{15, 0, 30, 30}));
    EXPECT_EQ(b->titleLabel()->frame(), (Rect{0, 34, 60, 15}));
}

TEST_F(ButtonTest, PartsJoinTheTreeOnlyWithContentAndDumpsShowTheTitle) {
    auto b = Button::make(Button::Type::Custom, {10, 10, 80, 30});
    window()->addSubview(b);
    // A fresh button has no subviews until a background image or a title is set.
    EXPECT_TRUE(b->subviews().empty());
    b->setBackgroundImage(Image::named("bg")->resizable({5, 5, 5, 5}, Image::ResizingMode::Stretch));
    b->setTitle("关注");
    b->layoutIfNeeded();
    // The background image view comes before the title label, so it lies beneath it.
    ASSERT_EQ(b->subviews().size(), 2u);
    EXPECT_EQ(b->subviews()[0], b->backgroundImageView());
    EXPECT_EQ(b->subviews()[1], b->titleLabel());
    EXPECT_TRUE(b->backgroundImageView()->image()->isResizable());
    // Text search finds the button itself by its title, not only its label.
    EXPECT_EQ(ViewFinder::byText(window(), "关注").front(), b);
    const std::string dump = ViewDump::dump(*b);
    EXPECT_NE(dump.find("Button frame=(10 10; 80 30) bgImage=bg text=\"关注\""), std::string::npos) << dump;
    b->setEnabled(false);
    EXPECT_NE(ViewDump::dump(*b).find("enabled=0"), std::string::npos);
}
