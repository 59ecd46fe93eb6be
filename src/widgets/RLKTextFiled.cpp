/*
 * A secret pattern field drawn as kCellCount cells. On creation and on each frame change,
 * layoutCells lays out grey one-point separator lines and round black dots as label subviews. It
 * finds each part by its tag and makes only the missing ones. The owner shows the dots, and the
 * edit menu is refused.
 */
#include "widgets/RLKTextFiled.h"

#include "ui/EditMenu.h"

namespace widgets {

RLKTextFiled::RLKTextFiled(const ui::Rect& frame) : ui::PatternTextField(frame) { setSecret(true); }

void RLKTextFiled::didCreate() {
    ui::PatternTextField::didCreate();
    // The constructor's frame is this field's first frame change.
    layoutCells();
}

void RLKTextFiled::setFrame(const ui::Rect& frame) {
    ui::PatternTextField::setFrame(frame);
    layoutCells();
}

// Returns the first subview with the tag, or null when there is none or it is not a label.
std::shared_ptr<ui::Label> RLKTextFiled::cell(long tag) const {
    for (const auto& sub : subviews()) {
        if (sub->tag() == tag) return std::dynamic_pointer_cast<ui::Label>(sub);
    }
    return nullptr;
}

std::shared_ptr<ui::Label> RLKTextFiled::cellOrNew(long tag) {
    if (auto existing = cell(tag)) return existing;
    auto made = ui::Label::make();
    made->setTag(tag);
    addSubview(made);
    return made;
}

std::shared_ptr<ui::Label> RLKTextFiled::separator(int i) const {
    // Indexes outside the range return null without a search.
    return i >= 0 && i < kCellCount - 1 ? cell(kSeparatorTag + i) : nullptr;
}

std::shared_ptr<ui::Label> RLKTextFiled::dot(int i) const {
    return i >= 0 && i < kCellCount ? cell(kDotTag + i) : nullptr;
}

void RLKTextFiled::layoutCells() {
    const double w = frame().width();
    const double h = frame().height();
    // Cell width is the field's width less one point per separator, split evenly. For example, 4
    // cells in 203 pt give e = (203 - 3) / 4 = 50, with separators at x 50, 101 and 152.
    const double e = (w - (kCellCount - 1)) / kCellCount;
    for (int i = 0; i < kCellCount - 1; ++i) {
        auto line = cellOrNew(kSeparatorTag + i);
        line->setFrame({e + (e + 1) * i, 0, 1, h});
        line->setBackgroundColor(ui::Color::gray());
    }
    for (int i = 0; i < kCellCount; ++i) {
        const bool made = !cell(kDotTag + i);
        auto dot = cellOrNew(kDotTag + i);
        // Each dot is centred in its cell, and cell i starts at (e + 1) * i.
        dot->setFrame({(e - kDotSize) / 2 + (e + 1) * i, (h - kDotSize) / 2, kDotSize, kDotSize});
        dot->setBackgroundColor(ui::Color::black());
        dot->layer()->setCornerRadius(kDotSize / 2);
        dot->setClipsToBounds(true);
        // Shown by the owner, one per typed digit: only a new dot starts hidden.
        if (made) dot->setHidden(true);
    }
}

// Hides the shared edit menu and refuses every action, so no copy or paste menu shows.
bool RLKTextFiled::canPerformAction(EditAction) {
    ui::EditMenu::shared().hide();
    return false;
}

}  // namespace widgets
