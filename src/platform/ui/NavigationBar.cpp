/*
 * Builds and lays out a navigation bar from its look settings and two navigation items. Each look
 * setter stores its value and calls updateLook(), which recolours the background, shadow and title
 * label. setItems(), didCreate() and the change handlers registered on the items each call
 * rebuild(), which rewires the handlers, reuses or makes a view for each bar-button item, adds or
 * drops the back button and swaps subviews. layoutSubviews() places the back button and left items
 * from the left, the right items from the right, and fits the title between them. Each Shown
 * record ties an item to its view and its handler id, so forgetItems() can detach every handler
 * before the next rebuild or on destruction.
 */
#include "ui/NavigationBar.h"

#include <algorithm>

#include "ui/Appearance.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TableViewSeparator.h"

namespace ui {

namespace {

// Control state "normal" in the appearance registry.
constexpr unsigned kNormalState = 0;
// How much of the bar shows through while translucent.
constexpr double kTranslucentAlpha = 0.94;

Color defaultBarColor(NavigationBar::BarStyle style) {
    return style == NavigationBar::BarStyle::Black ? Color::rgb(0.11, 0.11, 0.11) : Color::rgb(0.97, 0.97, 0.97);
}

// Returns a pointer into the Appearance registry's normal-state entry, or null when there is none;
// callers check both the pointer and each optional field.
const TextAttributes* barButtonAttributes() {
    const auto& look = Appearance::barButtonItem().titleTextAttributes;
    auto it = look.find(kNormalState);
    return it == look.end() ? nullptr : &it->second;
}

}  // namespace

// Placed just below the status bar (y = 20), as wide as the main screen and kDefaultHeight high.
std::shared_ptr<NavigationBar> NavigationBar::make() {
    return foundation::Object::create<NavigationBar>(
        Rect{0, kStatusBarHeight, Screen::main().size().width, kDefaultHeight});
}

NavigationBar::NavigationBar(const Rect& frame) : View(frame) {
    // Copies the Appearance defaults only where they are set, so unset fields keep the member
    // defaults.
    const auto& look = Appearance::navigationBar();
    if (look.backgroundImage) backgroundImages_[BarMetrics::Default] = *look.backgroundImage;
    if (look.shadowImage) shadowImage_ = *look.shadowImage;
    if (look.tintColor) setTintColor(look.tintColor);
    if (look.barTintColor) barTintColor_ = look.barTintColor;
    if (look.titleTextAttributes) titleTextAttributes_ = *look.titleTextAttributes;

    // Adding the background, then the shadow, then the title label fixes their stacking order;
    // item views added later by rebuild() sit above them.
    backgroundView_ = ImageView::make();
    backgroundView_->setContentMode(ContentMode::ScaleToFill);
    addSubview(backgroundView_);
    shadowView_ = ImageView::make();
    shadowView_->setContentMode(ContentMode::ScaleToFill);
    addSubview(shadowView_);
    titleLabel_ = Label::make();
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setLineBreakMode(LineBreakMode::TruncateTail);
    addSubview(titleLabel_);
    updateLook();
}

// Removes this bar's handlers from items that may outlive it.
NavigationBar::~NavigationBar() { forgetItems(); }

void NavigationBar::didCreate() {
    View::didCreate();
    // rebuild() takes weak references to the bar, so it runs here once creation is finished rather
    // than in the constructor.
    rebuild();
}

// --- look -------------------------------------------------------------------

void NavigationBar::setBarStyle(BarStyle style) {
    barStyle_ = style;
    updateLook();
}

void NavigationBar::setTranslucent(bool on) {
    translucent_ = on;
    updateLook();
}

void NavigationBar::setBarTintColor(std::optional<Color> c) {
    barTintColor_ = c;
    updateLook();
}

std::shared_ptr<Image> NavigationBar::backgroundImage(BarMetrics metrics) const {
    auto it = backgroundImages_.find(metrics);
    return it == backgroundImages_.end() ? nullptr : it->second;
}

void NavigationBar::setBackgroundImage(std::shared_ptr<Image> image, BarMetrics metrics) {
    if (image) {
        backgroundImages_[metrics] = std::move(image);
    } else {
        // A null image erases the entry, so backgroundImage() returns null again and updateLook()
        // falls back to the bar colour.
        backgroundImages_.erase(metrics);
    }
    updateLook();
}

void NavigationBar::setShadowImage(std::shared_ptr<Image> image) {
    shadowImage_ = std::move(image);
    updateLook();
}

void NavigationBar::setTitleTextAttributes(TextAttributes attributes) {
    titleTextAttributes_ = std::move(attributes);
    updateLook();
}

void NavigationBar::updateLook() {
    // Only the Default metrics image is used. An image shows at full opacity with no fill;
    // otherwise the fill is the bar tint, or the style's default grey, at 0.94 opacity while
    // translucent.
    if (auto image = backgroundImage(BarMetrics::Default)) {
        backgroundView_->setImage(image);
        backgroundView_->setBackgroundColor(std::nullopt);
        backgroundView_->setAlpha(1);
    } else {
        backgroundView_->setImage(nullptr);
        backgroundView_->setBackgroundColor(barTintColor_.value_or(defaultBarColor(barStyle_)));
        backgroundView_->setAlpha(translucent_ ? kTranslucentAlpha : 1);
    }
    shadowView_->setImage(shadowImage_);
    // Without a shadow image, the hairline gets a translucent fill colour.
    shadowView_->setBackgroundColor(shadowImage_ ? std::nullopt : std::optional<Color>(Color::white(0, 0.3)));
    titleLabel_->setFont(titleTextAttributes_.font.value_or(Font::boldSystemFont(kTitleFontSize)));
    titleLabel_->setTextColor(titleTextAttributes_.color.value_or(barStyle_ == BarStyle::Black ? Color::white()
                                                                                                : Color::black()));
    setNeedsLayout();
}

// --- items ------------------------------------------------------------------

void NavigationBar::setItems(std::shared_ptr<NavigationItem> top, std::shared_ptr<NavigationItem> back) {
    // Handlers must come off the old items before the pointers are replaced, or they could no
    // longer be found.
    forgetItems();
    topItem_ = std::move(top);
    backItem_ = std::move(back);
    observeItems();
    rebuild();
}

void NavigationBar::observeItems() {
    auto rebuildBar = weakly(&NavigationBar::rebuild);
    for (const auto& item : {topItem_, backItem_}) {
        // Each item is stored weakly together with its handler id, so forgetItems() can remove the
        // handler without keeping the item alive.
        if (item) itemHandlers_.emplace_back(item, item->addChangeHandler(rebuildBar));
    }
    // The back button shows the back item's own bar-button item when it has
    // one, so a new title there must reach the button too.
    if (backItem_ && backItem_->backBarButtonItem()) {
        const auto& backButtonItem = backItem_->backBarButtonItem();
        backButtonItemHandler_ = {backButtonItem, backButtonItem->addChangeHandler(rebuildBar)};
    }
}

void NavigationBar::forgetItems() {
    for (auto& [weakItem, id] : itemHandlers_) {
        if (auto item = weakItem.lock()) item->removeChangeHandler(id);
    }
    itemHandlers_.clear();
    if (auto item = backButtonItemHandler_.first.lock()) item->removeChangeHandler(backButtonItemHandler_.second);
    backButtonItemHandler_ = {};
    for (auto* list : {&left_, &right_}) {
        // Shown records keep their items strongly, so these removals always reach them; the
        // records themselves are cleared later by rebuild().
        for (auto& shown : *list) shown.item->removeChangeHandler(shown.handler);
    }
}

std::shared_ptr<View> NavigationBar::viewShowing(const std::shared_ptr<BarButtonItem>& item,
                                                 std::vector<Shown>& old) {
    // The view shown for the item before, when it still fits: its custom
    // view, or the button made for it.
    for (auto& shown : old) {
        // A previous view is reused only if it is still of the right kind. For example, if the
        // item gained a custom view since the last rebuild, its old button fails this test and
        // makeView() is called.
        if (shown.item != item || !shown.view) continue;
        const bool isCustom = shown.view == item->customView();
        // Nulling the old record's view stops the cleanup loop in rebuild() from removing it, and
        // stops a repeated item from claiming the same view twice.
        if (item->customView() ? isCustom : !isCustom) return std::exchange(shown.view, nullptr);
    }
    return item->makeView();
}

void NavigationBar::rebuild() {
    // Handlers are rewired first because the back item's back-bar-button item may have changed
    // since the last pass.
    forgetItems();
    observeItems();
    // All previous records move into `old` so viewShowing() can reuse their views; whatever is
    // left unclaimed gets removed further down.
    std::vector<Shown> old = std::move(left_);
    old.insert(old.end(), std::make_move_iterator(right_.begin()), std::make_move_iterator(right_.end()));
    left_.clear();
    right_.clear();

    const auto& top = topItem_;
    std::shared_ptr<View> newTitleView = top ? top->titleView() : nullptr;
    if (titleView_ != newTitleView) {
        // The old title view is removed only if this bar is still its superview, since it may have
        // been moved elsewhere.
        if (titleView_ && titleView_->superview().get() == this) titleView_->removeFromSuperview();
        titleView_ = std::move(newTitleView);
        if (titleView_) addSubview(titleView_);
    }
    // The label is cleared while a title view shows, so centerView() picks the title view.
    titleLabel_->setText(top && !titleView_ ? top->title() : std::string());
    titleLabel_->setHidden(titleView_ != nullptr);

    std::weak_ptr<NavigationBar> weak = weakSelf<NavigationBar>();
    auto show = [&](const std::shared_ptr<BarButtonItem>& item, std::vector<Shown>& into) {
        if (!item) return;
        Shown shown{item, viewShowing(item, old), 0};
        // A null view from makeView() means the item takes no view here, so it gets no record and
        // no handler.
        if (!shown.view) return;  // a space
        shown.handler = item->addChangeHandler(weakly(&NavigationBar::rebuild));
        into.push_back(std::move(shown));
    };
    if (top) {
        for (const auto& item : top->leftBarButtonItems()) show(item, left_);
        for (const auto& item : top->rightBarButtonItems()) show(item, right_);
    }

    // The back button shows only with a back item, a top item that does not hide it, and no left
    // items.
    const bool showsBack = backItem_ && top && !top->hidesBackButton() && top->leftBarButtonItems().empty();
    if (showsBack) {
        // The button is made once and kept across rebuilds; its target captures the bar weakly,
        // since the bar owns the button.
        if (!backButton_) {
            backButton_ = Button::make(Button::Type::Custom);
            backButton_->setAccessibilityIdentifier("back");
            backButton_->addTarget(
                [weak](Control&) {
                    auto self = weak.lock();
                    if (self && self->backAction_) {
                        // Copies the action before calling it, so the running function survives
                        // even if the action replaces backAction_.
                        auto action = self->backAction_;
                        action();
                    }
                },
                ControlEvent::TouchUpInside);
        }
        std::string title = backItem_->backBarButtonItem() ? backItem_->backBarButtonItem()->title() : backItem_->title();
        if (title.empty()) title = kDefaultBackTitle;
        backButton_->setTitle("‹ " + title);
    } else if (backButton_) {
        if (backButton_->superview().get() == this) backButton_->removeFromSuperview();
        backButton_.reset();
    }

    // Old views nobody reused are removed, but only if they are still this bar's subviews.
    for (auto& shown : old) {
        if (shown.view && shown.view->superview().get() == this) shown.view->removeFromSuperview();
    }
    leftViews_.clear();
    rightViews_.clear();
    if (backButton_) leftViews_.push_back(backButton_);
    for (const auto& shown : left_) leftViews_.push_back(shown.view);
    for (const auto& shown : right_) rightViews_.push_back(shown.view);
    // Reused views are already subviews and stay where they are; only new ones are added.
    for (const auto& list : {leftViews_, rightViews_}) {
        for (const auto& view : list) {
            if (view->superview().get() != this) addSubview(view);
        }
    }
    setNeedsLayout();
}

std::shared_ptr<View> NavigationBar::centerView() const {
    if (titleView_) return titleView_;
    return titleLabel_->text().empty() ? nullptr : titleLabel_;
}

std::shared_ptr<View> NavigationBar::viewForItem(const BarButtonItem& item) const {
    for (const auto* list : {&left_, &right_}) {
        for (const auto& shown : *list) {
            if (shown.item.get() == &item) return shown.view;
        }
    }
    return nullptr;
}

// --- layout -----------------------------------------------------------------

std::optional<Color> NavigationBar::buttonTitleColor() const {
    // A colour set in the Appearance registry wins over the bar's tint.
    if (const auto* attributes = barButtonAttributes(); attributes && attributes->color) return attributes->color;
    return tintColor();
}

void NavigationBar::styleButton(const Shown& shown) const {
    auto button = std::dynamic_pointer_cast<Button>(shown.view);
    // Custom views and non-button views are left as they are; only buttons made for items get
    // restyled.
    if (!button || shown.view == shown.item->customView()) return;
    shown.item->updateButton(*button, buttonTitleColor());
    if (const auto* attributes = barButtonAttributes(); attributes && attributes->font) {
        button->titleLabel()->setFont(*attributes->font);
    }
}

double NavigationBar::widthOf(const Shown& shown) const {
    // A custom view keeps its own width; otherwise the item's explicit width applies when
    // positive, else the button's fitting width.
    if (shown.view == shown.item->customView()) return shown.view->frame().width();
    if (shown.item->width() > 0) return shown.item->width();
    return shown.view->sizeThatFits({}).width;
}

void NavigationBar::layoutSubviews() {
    View::layoutSubviews();
    const Rect b = bounds();
    const double w = b.width(), h = b.height();
    // The background reaches up over the status bar to the container's top.
    const double above = std::max(0.0, frame().minY());
    // The background extends up by the bar's top offset; e.g. at y = 20 with height 44, it spans y
    // = -20 and is 64 high.
    backgroundView_->setFrame({0, -above, w, h + above});
    // The shadow sits just below the bounds, at y = h.
    shadowView_->setFrame({0, h, w, TableViewSeparator::thickness()});

    auto place = [h](View& view, double x, double width, bool fullHeight) {
        // Buttons made for items fill the bar's height; custom views keep their own height, capped
        // at h, and are centred vertically.
        const double height = fullHeight ? h : std::min(h, view.frame().height());
        view.setFrame({x, (h - height) / 2, width, height});
    };
    double x = kEdgeInset;
    double leftEnd = 0;
    if (backButton_) {
        backButton_->setTitleColor(buttonTitleColor());
        if (const auto* attributes = barButtonAttributes(); attributes && attributes->font) {
            backButton_->titleLabel()->setFont(*attributes->font);
        }
        const double width = backButton_->sizeThatFits({}).width;
        place(*backButton_, x, width, true);
        x += width + kItemSpacing;
        // leftEnd is the right edge of the last left view; e.g. a 50-wide back button at x = 8
        // gives x = 66 and leftEnd = 58.
        leftEnd = x - kItemSpacing;
    }
    for (const auto& shown : left_) {
        styleButton(shown);
        const double width = widthOf(shown);
        place(*shown.view, x, width, shown.view != shown.item->customView());
        x += width + kItemSpacing;
        leftEnd = x - kItemSpacing;
    }
    double r = w - kEdgeInset;
    double rightStart = w;
    for (const auto& shown : right_) {
        styleButton(shown);
        const double width = widthOf(shown);
        // Right items are placed from the right edge inwards; e.g. with w = 320 and one 40-wide
        // item, it goes at x = 272 and rightStart = 272.
        r -= width;
        place(*shown.view, r, width, shown.view != shown.item->customView());
        rightStart = r;
        r -= kItemSpacing;
    }

    // The title: centred on the bar when it fits between the side items,
    // else as near the centre as the room allows.
    auto center = centerView();
    if (!center) return;
    // A positive leftEnd means left views exist; continuing the example, from = 66 and to = 264,
    // so the title has 198 points of room.
    const double from = leftEnd > 0 ? leftEnd + kItemSpacing : kEdgeInset;
    const double to = rightStart < w ? rightStart - kItemSpacing : w - kEdgeInset;
    const double room = std::max(0.0, to - from);
    Size size = center == titleLabel_ ? titleLabel_->sizeThatFits({}) : center->frame().size;
    size.width = std::min(size.width, room);
    size.height = std::min(size.height, h);
    // The upper bound is never below `from`, which keeps the clamp range valid when the title
    // fills the room. A 100-wide title centres at x = 110 within [66, 164]; a 180-wide title would
    // centre at 70 but clamps up to 66.
    const double cx = std::clamp((w - size.width) / 2, from, std::max(from, to - size.width));
    center->setFrame({cx, (h - size.height) / 2, size.width, size.height});
}

void NavigationBar::appendDebugProperties(DebugProperties& out) const {
    View::appendDebugProperties(out);
    // Only values that differ from the defaults are listed.
    if (barStyle_ == BarStyle::Black) out.emplace_back("style", "black");
    if (!translucent_) out.emplace_back("translucent", "0");
    if (barTintColor_) out.emplace_back("barTint", barTintColor_->describe());
}

}  // namespace ui
