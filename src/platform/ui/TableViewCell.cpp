#include "ui/TableViewCell.h"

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
        insertSubview(backgroundView_, 0);
    }
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    if (selectedBackgroundView_) {
        selectedBackgroundView_->setFrame(bounds());
        insertSubviewBelow(selectedBackgroundView_, contentView_.get());
    }
    updateSelectedBackground();
}

void TableViewCell::updateSelectedBackground() {
    if (!selectedBackgroundView_) return;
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
    selected_ = false;
    highlighted_ = false;
    updateSelectedBackground();
}

void TableViewCell::layoutSubviews() {
    const Rect b = bounds();
    const double accessory = accessoryType_ == AccessoryType::None ? 0 : kAccessoryWidth;
    Rect content{0, 0, b.width() - accessory, b.height()};
    content.origin.x = contentView_->frame().origin.x;  // a revealed row swipe shifts it
    contentView_->setFrame(content);
    if (backgroundView_) backgroundView_->setFrame(b);
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(b);
    const double w = std::max(0.0, content.width() - 30);
    if (detailTextLabel_) {
        textLabel_->setFrame(Rect{15, 0, w, b.height() / 2});
        detailTextLabel_->setFrame(Rect{15, b.height() / 2, w, b.height() / 2});
    } else {
        textLabel_->setFrame(Rect{15, 0, w, b.height()});
    }
}

std::string TableViewCell::displayedText() const { return textLabel_->text(); }

void TableViewCell::appendDebugProperties(DebugProperties& out) const {
    View::appendDebugProperties(out);
    if (!reuseIdentifier_.empty()) out.emplace_back("reuseId", reuseIdentifier_);
    if (selected_) out.emplace_back("selected", "yes");
    if (accessoryType_ != AccessoryType::None) out.emplace_back("accessory", std::to_string(static_cast<int>(accessoryType_)));
}

}  // namespace ui
