#pragma once

#include <memory>
#include <vector>

#include "ui/Button.h"

namespace ui {

// How an alert's buttons share its bottom: two buttons stand side by side, each half the
// card's width, only while each title fits its half on one line with kTitleMargin at each
// side; otherwise (and for any other count) the buttons stack, each the card's full width, so
// a long title is never cut.
class AlertButtonRow {
public:
    static constexpr double kTitleMargin = 8;

    static bool sideBySide(const std::vector<std::shared_ptr<Button>>& buttons, double cardWidth);
};

}  // namespace ui
