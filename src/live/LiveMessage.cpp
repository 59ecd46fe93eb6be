#include "live/LiveMessage.h"

#include <algorithm>

#include "models/shell/UserBaseInfo.h"
#include "shell/ToolMethod.h"
#include "ui/Font.h"

namespace live {

namespace {

// Avatar, gaps and insets beside the name line, and beside a one-line text.
constexpr double kNameLineExtra = 48;
constexpr double kTextLineExtra = 53;
// The badge's width allowance is measured with this prefix before the level text.
constexpr const char* kLevelMeasurePrefix = "LV.";

}  // namespace

void LiveMessage::computeSizes(double screenWidth) {
    if (messageType != kChat) {
        cellHeight = 0;
        cellContentWidth = 0;
        return;
    }
    const std::string& text = content ? *content : std::string();
    // The text is read once for both of its measures: wrapped in the text face for the height,
    // on one line in the label-width face for the width.
    const ui::Size textSize = shell::ToolMethod::getHeightAndLabelWidthWithText(
        text, screenWidth - kTextSideMargins, ui::Font::systemFont(kTextFontSize), kTextFontSize);
    cellHeight = kTextTop + textSize.height + kTextBottom;
    const double nameLine = shell::ToolMethod::getLabelWidthWithString(name.value_or(""), kTextFontSize) +
                            shell::ToolMethod::getLabelWidthWithString(
                                std::string(kLevelMeasurePrefix) + level.value_or(""), kLevelFontSize) +
                            kNameLineExtra;
    const double textLine = textSize.width + kTextLineExtra;
    cellContentWidth = std::max(nameLine, textLine);
}

std::string LiveMessage::levelText(std::int64_t level) { return "Lv." + std::to_string(level); }

LiveMessage LiveMessage::ofLine(const shell::UserBaseInfo& line) {
    LiveMessage row;
    row.userId = line.userId;
    row.avatar = line.avatar;
    row.name = line.name;
    row.level = levelText(line.level);
    row.content = line.text;
    row.messageType = line.type;
    return row;
}

}  // namespace live
