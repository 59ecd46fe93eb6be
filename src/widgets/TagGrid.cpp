/*
 * Lays out tag chips and makes them. make derives the chip width and vertical gap from the count,
 * columns, width and room, and frameAt maps an index to its column and row. The chip factories set
 * the text, tag and touch or delete action. deleteChipNumbered finds a deletable chip by its view
 * tag.
 */
#include "widgets/TagGrid.h"

#include <algorithm>

#include "ui/Control.h"
#include "ui/Image.h"

namespace widgets {

long TagGrid::rowsFor(long count, long columns) {
    if (count <= 0 || columns <= 0) return 0;
    // This is a ceiling division: 10 chips in 4 columns fill 3 rows, and 13 would need 4 but are
    // capped at 3.
    return std::min(kMaxRows, (count + columns - 1) / columns);
}

TagGrid TagGrid::make(long count, long columns, double width, double top, double room) {
    TagGrid grid;
    // Columns are clamped to at least 1, so the width division and frameAt's % and / never see 0.
    grid.columns = std::max(1L, columns);
    // Width 375 in 4 columns: (375 - 5 * 15) / 4 = 75.
    grid.chipWidth = (width - kSpacing * static_cast<double>(grid.columns + 1)) /
                     static_cast<double>(grid.columns);
    grid.top = top;
    const auto rows = static_cast<double>(rowsFor(count, grid.columns));
    // With room 476 and 3 rows: (476 - 90) / 4 = 96.5. With no rows the gap is the whole room.
    grid.gap = (room - kChipHeight * rows) / (rows + 1);
    return grid;
}

ui::Rect TagGrid::frameAt(long index) const {
    const auto column = static_cast<double>(index % columns);
    // Index 5 in 4 columns lands in column 1, row 1: x = 15 + 90 = 105, y = top + 2 gap + 30.
    const auto row = static_cast<double>(index / columns);
    return {kSpacing + column * (chipWidth + kSpacing), top + gap + row * (gap + kChipHeight),
            chipWidth, kChipHeight};
}

std::shared_ptr<TagLabel> TagGrid::tagChip(const std::shared_ptr<shell::TagModel>& tag,
                                           const ui::Rect& frame) {
    auto chip = TagLabel::make(frame);
    // A null tag or a tag without a name gives an empty chip text.
    chip->setText(tag && tag->tagName ? *tag->tagName : std::string());
    chip->setTagModel(tag);
    chip->setUserInteractionEnabled(true);
    return chip;
}

std::shared_ptr<DeleteTagLabel> TagGrid::deleteChip(const std::shared_ptr<shell::TagModel>& tag,
                                                    const ui::Rect& frame, long number,
                                                    DeleteTagLabel::TapAction action) {
    auto chip = DeleteTagLabel::make(frame);
    chip->addTarget(std::move(action), ui::ControlEvent::TouchUpInside);
    // The number is stored as the view tag, which is what deleteChipNumbered matches on.
    chip->setTag(number);
    chip->setTagModel(tag);
    chip->setImage(ui::Image::named(kDeleteIconName));
    return chip;
}

std::shared_ptr<DeleteTagLabel> TagGrid::deleteChipNumbered(const ui::View& view, long number) {
    // Only direct subviews are searched, and the first match wins.
    for (const auto& sub : view.subviews()) {
        auto chip = std::dynamic_pointer_cast<DeleteTagLabel>(sub);
        if (chip && chip->tag() == number) return chip;
    }
    return nullptr;
}

}  // namespace widgets
