#pragma once

#include <memory>
#include <string>

#include "ui/Color.h"
#include "ui/Label.h"
#include "ui/View.h"

namespace widgets {

// The header the tag editors share: a grey 14-pt label at (15, 0, S - 15, 41) and a 1-pt line
// along y = 41 across the screen width S.
class TagEditorHeader {
public:
    static constexpr double kHeight = 41;
    static constexpr double kInset = 15;
    static constexpr double kFontSize = 14;
    static constexpr const char* kTextHex = "9C9C9C";
    static ui::Color lineColor() { return ui::Color::rgb(0.6078, 0.6118, 0.6196); }

    TagEditorHeader() = delete;

    // Adds the label (showing `text`) and the line to `view`; answers the label.
    static std::shared_ptr<ui::Label> add(const std::shared_ptr<ui::View>& view,
                                          const std::string& text);
};

}  // namespace widgets
