/*
 * Builds the caption labels and password boxes the trade-password screens share, sizing and
 * placing them from the main screen's bounds and the class constants.
 */
#include "wallet/DealPSWLayout.h"

#include <utility>

#include "ui/Font.h"
#include "ui/Screen.h"

namespace wallet {

// Example: on a 375-pt-wide screen (375 - 250) / 2 = 62.5.
double DealPSWLayout::centredX() { return (ui::Screen::main().bounds().width() - kBoxesSize.width) / 2; }

std::shared_ptr<ui::Label> DealPSWLayout::caption(const std::string& text, double top, const std::string& id) {
    // The label spans the full width from x 0, so centred text is centred on the screen.
    auto label = ui::Label::make({0, top, ui::Screen::main().bounds().width(), kCaptionHeight});
    label->setAccessibilityIdentifier(id);
    label->setText(text);
    label->setFont(ui::Font::systemFont(kCaptionFontSize));
    label->setTextColor(ui::Color::lightGray());
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

std::shared_ptr<widgets::CorePasswordView> DealPSWLayout::boxes(const std::string& id, const std::string& fieldId,
                                                                widgets::CorePasswordView::CompleteBlock completed,
                                                                std::optional<double> x) {
    // A given x is used as is; without one, the boxes are centred horizontally.
    auto view = widgets::CorePasswordView::make({x.value_or(centredX()), kBoxesTop, kBoxesSize.width, kBoxesSize.height});
    view->setAccessibilityIdentifier(id);
    view->tf()->setAccessibilityIdentifier(fieldId);
    // The view takes ownership of the completion block and calls it when the input is complete.
    view->setPasswordCompeleteBlock(std::move(completed));
    return view;
}

}  // namespace wallet
