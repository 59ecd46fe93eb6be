#pragma once

// ProfileLayout: what the interface layouts of the profile screens are built with.
//
// Main thread only.

#include <memory>
#include <string>

#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Label.h"

namespace profile {

class ProfileLayout {
public:
    ProfileLayout() = delete;

    // A label of one line in `font` and `colour`, centred unless told otherwise.
    static std::shared_ptr<ui::Label> label(const std::string& text, const ui::Font& font, const ui::Color& colour,
                                            ui::TextAlignment alignment = ui::TextAlignment::Center);
    // Registers `layoutName`: a screen-sized root holding one table that fills it, the owner's
    // outlet "tableView".
    static void registerTableLayout(const std::string& layoutName);
};

}  // namespace profile
