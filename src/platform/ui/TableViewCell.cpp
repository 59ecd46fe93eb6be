/*
 * A table row cell. The constructor builds a content view holding a text label, plus a gray detail
 * label for any style other than Default, and a pale selected-background view placed below the
 * content. The selected and highlighted flags only decide whether that background is hidden, and
 * prepareForReuse clears both. The table pushes its separator settings through
 * applyTableSeparator, which creates or drops a hairline view that placeSeparator pins to the
 * bottom edge. displayedText reads the visible text under the content view in reading order.
 */
#include "ui/TableViewCell.h"

#include <algorithm>
#include <vector>

#include "ui/TableViewSeparator.h"

namespace ui {

TableViewCell::TableViewCell(Style style, std::string reuseIdentifier)
    : View(Rect{0, 0, kDefaultWidth, kDefaultHeight}), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
    setBackgroundColor(Color::white());
    contentView_ = View::make(bounds());
    addSubview(contentView_);
    textLabel_ = Label::make(Rect{15, 0, kDefaultWidth - 30, kDefaultHeight});
    contentView_->addSubview(textLabel_);
    if (style != Style::Default) {
        detailTextLabel_ = Label::make(Rect{15, kDefaultHeight / 2, kDefaultWidth - 30, kDefaultHeight / 2});
        detailTextLabel_->setTextColor(Color::gray());
        contentView_->addSubview(detailTextLabel_);
    }
    auto selected = View::make(bounds());
    selected->setBackgroundColor(Color::white(0.85));
    setSelectedBackgroundView(selected);
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
        // Index 0 puts the background behind every other subview, including the selected
        // background and the content view.
        insertSubview(backgroundView_, 0);
    }
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    if (selectedBackgroundView_) {
        selectedBackgroundView_->setFrame(bounds());
        // Below the content view, so the pale overlay shows behind the labels instead of covering
        // them.
        insertSubviewBelow(selectedBackgroundView_, contentView_.get());
    }
    updateSelectedBackground();
}

void TableViewCell::updateSelectedBackground() {
    if (!selectedBackgroundView_) return;
    // Shown while the cell is selected or highlighted, unless the selection style is None.
    selectedBackgroundView_->setHidden(!(selected_ || highlighted_) || selectionStyle_ == SelectionStyle::None);
}

void TableViewCell::setSelected(bool selected, bool animated) {
    (void)animated;
    selected_ = selected;
    updateSelectedBackground();
}

void TableViewCell::setHighlighted(bool highlighted, bool animated) {
    (void)animated;
    highlighted_ = highlighted;
    updateSelectedBackground();
}

void TableViewCell::prepareForReuse() {
    // Clearing both flags keeps a pooled cell from arriving with a previous row's selection; the
    // labels are left for the data source to overwrite.
    selected_ = false;
    highlighted_ = false;
    updateSelectedBackground();
}

void TableViewCell::layoutSubviews() {
    const Rect b = bounds();
    const double accessory = accessoryType_ == AccessoryType::None ? 0 : kAccessoryWidth;
    // The accessory width comes off the right end of the content view; with no accessory the
    // content spans the full width.
    Rect content{0, 0, b.width() - accessory, b.height()};
    content.origin.x = contentView_->frame().origin.x;  // a revealed row swipe shifts it
    contentView_->setFrame(content);
    if (backgroundView_) backgroundView_->setFrame(b);
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(b);
    placeSeparator();
    // Labels keep a 15-point margin on each side, clamped at 0, so content 20 wide gives label
    // width 0 rather than -10.
    const double w = std::max(0.0, content.width() - 30);
    if (detailTextLabel_) {
        textLabel_->setFrame(Rect{15, 0, w, b.height() / 2});
        detailTextLabel_->setFrame(Rect{15, b.height() / 2, w, b.height() / 2});
    } else {
        textLabel_->setFrame(Rect{15, 0, w, b.height()});
    }
}

void TableViewCell::setSeparatorInset(const EdgeInsets& e) {
    ownSeparatorInset_ = e;
    placeSeparator();
}

void TableViewCell::applyTableSeparator(bool shown, const Color& color, const EdgeInsets& tableInset) {
    // Stored before the early return, so the inset is current whenever the separator is placed
    // again.
    tableSeparatorInset_ = tableInset;
    if (!shown) {
        // When hidden, the view is removed and released, so a later shown call builds a new one.
        if (separatorView_) separatorView_->removeFromSuperview();
        separatorView_.reset();
        return;
    }
    if (!separatorView_) {
        separatorView_ = TableViewSeparator::make();
        addSubview(separatorView_);
    }
    separatorView_->setBackgroundColor(color);
    placeSeparator();
}

void TableViewCell::placeSeparator() {
    if (!separatorView_) return;
    const Rect b = bounds();
    const EdgeInsets inset = separatorInset();
    const double t = TableViewSeparator::thickness();
    // For bounds 320×44, left inset 15, right inset 0 and thickness t, the frame is x 15, y 44−t,
    // width 305, height t.
    separatorView_->setFrame({inset.left, b.height() - t, std::max(0.0, b.width() - inset.left - inset.right), t});
}

namespace {

struct ShownText {
    Rect frame;  // in the cell's coordinates
    std::string text;
};

// Views under `view` that show text, not looking inside a view that answers
// a text itself (a button's title label is its button's).
void collectShownTexts(const View& cell, const View& view, std::vector<ShownText>& out) {
    for (const auto& sub : view.subviews()) {
        // Hidden or nearly transparent views are skipped together with their subtrees.
        if (sub->isHidden() || sub->alpha() < 0.01) continue;
        std::string text = sub->displayedText();
        if (!text.empty()) {
            // Converted to cell coordinates, so texts from different nesting depths compare on one
            // axis.
            out.push_back({sub->convertRect(sub->bounds(), &cell), std::move(text)});
            continue;
        }
        collectShownTexts(cell, *sub, out);
    }
}

}  // namespace

std::string TableViewCell::displayedText() const {
    std::vector<ShownText> texts;
    collectShownTexts(*this, *contentView_, texts);
    // Lines: sorted by top edge, a text joins the line above while its middle
    // lies within that line's vertical extent; each line reads left to right.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const ShownText& a, const ShownText& b) { return a.frame.minY() < b.frame.minY(); });
    std::vector<std::vector<ShownText>> lines;
    double lineBottom = 0;
    for (auto& t : texts) {
        // Two texts at minY 0 (maxY 22) and minY 10 (height 10, midY 15): 15 < 22, so the second
        // joins the first line. A text at minY 22, height 22 has midY 33 ≥ 22 and starts a new
        // line.
        if (lines.empty() || t.frame.midY() >= lineBottom) {
            lines.emplace_back();
            lineBottom = t.frame.maxY();
        } else {
            lineBottom = std::max(lineBottom, t.frame.maxY());
        }
        lines.back().push_back(std::move(t));
    }
    std::string out;
    for (auto& line : lines) {
        std::stable_sort(line.begin(), line.end(),
                         [](const ShownText& a, const ShownText& b) { return a.frame.minX() < b.frame.minX(); });
        // Texts, including those on different lines, are joined with single spaces, so the result
        // is one line of text.
        for (const auto& t : line) out += (out.empty() ? "" : " ") + t.text;
    }
    return out;
}

void TableViewCell::appendDebugProperties(DebugProperties& out) const {
    View::appendDebugProperties(out);
    if (!reuseIdentifier_.empty()) out.emplace_back("reuseId", reuseIdentifier_);
    if (selected_) out.emplace_back("selected", "yes");
    // The accessory type is logged as its enum's integer value.
    if (accessoryType_ != AccessoryType::None) out.emplace_back("accessory", std::to_string(static_cast<int>(accessoryType_)));
}

}  // namespace ui
