#pragma once

#include <memory>

#include "models/shell/TagModel.h"
#include "ui/Geometry.h"
#include "ui/View.h"
#include "widgets/DeleteTagLabel.h"
#include "widgets/TagLabel.h"

namespace widgets {

// The chip grid the tag editors and the tag chooser share: chips 30 pt high in `columns`
// columns, 15 pt apart and 15 pt from both sides, filling rows in order. The rows share the
// room below `top` evenly: with r rows (the rows the chips fill, counted as at most 3) the gap
// above, between and below them is (room - 30 r) / (r + 1). Chips past the third row go on at
// the same pitch, below the room.
struct TagGrid {
    static constexpr double kChipHeight = 30;
    static constexpr double kSpacing = 15;
    static constexpr long kMaxRows = 3;
    // The icon picture of the deletable chips.
    static constexpr const char* kDeleteIconName = "x-myTag";

    long columns = 1;
    double chipWidth = 0;
    double top = 0;
    double gap = 0;

    // The grid for `count` chips across `width`, rows starting below `top` in `room` points.
    static TagGrid make(long count, long columns, double width, double top, double room);
    // Rows the chips fill, at most kMaxRows (0 for no chip).
    static long rowsFor(long count, long columns);

    // Chip i's frame.
    ui::Rect frameAt(long index) const;

    // A plain chip for `tag`: its name, the tag, touches on.
    static std::shared_ptr<TagLabel> tagChip(const std::shared_ptr<shell::TagModel>& tag,
                                             const ui::Rect& frame);
    // A deletable chip for `tag`: the tag (its name as title), the tag number, the delete icon,
    // and `action` on a tap of the icon.
    static std::shared_ptr<DeleteTagLabel> deleteChip(const std::shared_ptr<shell::TagModel>& tag,
                                                      const ui::Rect& frame, long number,
                                                      DeleteTagLabel::TapAction action);
    // The deletable chip numbered `number` among the direct subviews of `view` (the icons,
    // one level down, carry the same numbers); null when there is none.
    static std::shared_ptr<DeleteTagLabel> deleteChipNumbered(const ui::View& view, long number);
};

}  // namespace widgets
