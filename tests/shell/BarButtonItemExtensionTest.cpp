/*
 * Checks that barButtonItemWithNorImageName wraps a custom Button that holds the normal and
 * highlighted images, the title and its colours, and that the Button runs the given action once
 * per tap. Also checks that the CommonView factories set the font, colour, alignment and image
 * they are passed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "shell/BarButtonItemExtension.h"
#include "shell/CommonView.h"
#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"

namespace {

using shell::BarButtonItemExtension;
using ui::Button;
using ui::ControlState;

class BarButtonItemExtensionTest : public UiTest {};

TEST_F(BarButtonItemExtensionTest, ItemWrapsACustomButtonThatRunsTheActionOnTap) {
    int runs = 0;
    auto item = BarButtonItemExtension::barButtonItemWithNorImageName(
        "nav_share", "nav_share_h", [&] { ++runs; }, "分享");
    // The custom view must be a Button; otherwise the cast gives null and the test stops.
    auto button = std::dynamic_pointer_cast<Button>(item->customView());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->buttonType(), Button::Type::Custom);
    EXPECT_EQ(button->imageForState(ControlState::Normal)->name(), "nav_share");
    EXPECT_EQ(button->imageForState(ControlState::Normal)->renderingMode(),
              ui::Image::RenderingMode::AlwaysOriginal);
    EXPECT_EQ(button->imageForState(ControlState::Highlighted)->name(), "nav_share_h");
    EXPECT_EQ(button->titleForState(ControlState::Normal), "分享");
    EXPECT_EQ(button->titleColorForState(ControlState::Normal), ui::Color::black());
    EXPECT_EQ(button->titleColorForState(ControlState::Highlighted), ui::Color::red());
    EXPECT_EQ(button->titleEdgeInsets(), (ui::EdgeInsets{0, 5, 0, 0}));
    // A positive width shows the button is sized when it is made, before it is placed anywhere.
    EXPECT_GT(button->bounds().width(), 0);

    // The button is put in the window before the tap is delivered.
    window()->addSubview(button);
    EXPECT_TRUE(qvtest::TouchDriver::tap(*button));
    EXPECT_EQ(runs, 1);
}

TEST_F(BarButtonItemExtensionTest, CommonViewFactories) {
    auto label = shell::CommonView::makeLabelFont(14, ui::Color::gray(), ui::TextAlignment::Right);
    EXPECT_EQ(label->font(), ui::Font::systemFont(14));
    EXPECT_EQ(label->textColor(), ui::Color::gray());
    EXPECT_EQ(label->textAlignment(), ui::TextAlignment::Right);

    // The arguments are font size, title colour and image name.
    auto button = shell::CommonView::makeButtonWithTitleFont(12, ui::Color::white(), "icon_like");
    EXPECT_EQ(button->buttonType(), Button::Type::Custom);
    EXPECT_EQ(button->titleColorForState(ControlState::Normal), ui::Color::white());
    EXPECT_EQ(button->titleLabel()->font(), ui::Font::systemFont(12));
    EXPECT_EQ(button->imageForState(ControlState::Normal)->name(), "icon_like");
}

}  // namespace
