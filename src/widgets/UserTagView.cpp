/*
 * A header counter and a grid of deletable tag chips. setUserTags is the one rebuild path. A tap
 * on a chip works out the remaining list and passes it back into setUserTags, so the chips, the
 * counter and tags_ change together.
 */
#include "widgets/UserTagView.h"

#include "foundation/Format.h"
#include "shell/ToolMethod.h"
#include "widgets/TagGrid.h"

namespace widgets {

UserTagView::UserTagView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::white());
}

void UserTagView::didCreate() {
    ui::View::didCreate();
    // No text until the tags are set.
    toplabel_ = TagEditorHeader::add(sharedSelf<ui::View>(), "");
}

std::string UserTagView::counterText(long n) {
    return foundation::Format::format(kCounterFormat, n);
}

void UserTagView::setUserTags(TagRecords::List tags) {
    // The old chips are removed first, so repeated calls never stack chips.
    shell::ToolMethod::removeSubViewWithView<DeleteTagLabel>(sharedSelf<ui::View>());
    const auto count = static_cast<long>(tags.size());
    toplabel_->setText(counterText(count));
    tags_ = std::move(tags);
    if (count == 0) return;

    // The grid starts one point below the header and fills the rest of the height.
    const double top = kHeaderHeight + 1;
    const TagGrid grid =
        TagGrid::make(count, kColumns, bounds().width(), top, bounds().height() - top);
    for (long i = 0; i < count; ++i) {
        // The third chip (i = 2) gets number 723. btnClick uses this number, read from the tapped
        // icon's tag, to find the chip again.
        addSubview(TagGrid::deleteChip(tags_[static_cast<size_t>(i)], grid.frameAt(i),
                                       kFirstChipNumber + i,
                                       weakly(&UserTagView::btnClick)));
    }
}

void UserTagView::btnClick(ui::GestureRecognizer& recognizer) {
    auto icon = recognizer.view();
    // A tap whose view is gone, or whose tag matches no chip, changes nothing.
    if (!icon) return;
    auto chip = TagGrid::deleteChipNumbered(*this, icon->tag());
    if (!chip) return;
    // The removal works on a copy. setUserTags then replaces tags_ with it and rebuilds the chips.
    TagRecords::List remaining = tags_;
    TagRecords::removeAll(remaining, chip->tagModel().get());
    setUserTags(std::move(remaining));
}

}  // namespace widgets
