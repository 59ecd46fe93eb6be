#pragma once

// The pieces the trade-password screens share: the grey caption across the screen's width and
// the six 250 x 50 boxes centred 75 pt from the top, whose input field carries an id of its own
// so that a script can type into it.
//
// Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "ui/Geometry.h"
#include "ui/Label.h"
#include "widgets/CorePasswordView.h"

namespace wallet {

class DealPSWLayout {
public:
    DealPSWLayout() = delete;

    static constexpr ui::Size kBoxesSize{250, 50};
    static constexpr double kBoxesTop = 75;
    static constexpr double kCaptionHeight = 20;
    static constexpr double kCaptionFontSize = 13;

    // Light grey, 13 pt, centred, `top` pt from the top across the screen's width.
    static std::shared_ptr<ui::Label> caption(const std::string& text, double top, const std::string& id);
    // The boxes at `x` (none: centred), with the completion block; ids `id` and `fieldId`.
    static std::shared_ptr<widgets::CorePasswordView> boxes(const std::string& id, const std::string& fieldId,
                                                            widgets::CorePasswordView::CompleteBlock completed,
                                                            std::optional<double> x = std::nullopt);
    // The x of centred boxes.
    static double centredX();
};

}  // namespace wallet
