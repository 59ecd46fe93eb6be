#include "ui/NavigationBar.h"

#include "ui/Appearance.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace ui {

std::shared_ptr<NavigationBar> NavigationBar::make() {
    return foundation::Object::create<NavigationBar>(
        Rect{0, kStatusBarHeight, Screen::main().size().width, kDefaultHeight});
}

NavigationBar::NavigationBar(const Rect& frame) : View(frame) {
    const auto& look = Appearance::navigationBar();
    if (look.backgroundImage) backgroundImages_[BarMetrics::Default] = *look.backgroundImage;
    if (look.shadowImage) shadowImage_ = *look.shadowImage;
    if (look.tintColor) setTintColor(look.tintColor);
    if (look.barTintColor) barTintColor_ = look.barTintColor;
    if (look.titleTextAttributes) titleTextAttributes_ = *look.titleTextAttributes;
}

std::shared_ptr<Image> NavigationBar::backgroundImage(BarMetrics metrics) const {
    auto it = backgroundImages_.find(metrics);
    return it == backgroundImages_.end() ? nullptr : it->second;
}

void NavigationBar::setBackgroundImage(std::shared_ptr<Image> image, BarMetrics metrics) {
    if (image) {
        backgroundImages_[metrics] = std::move(image);
    } else {
        backgroundImages_.erase(metrics);
    }
}

void NavigationBar::setItems(std::shared_ptr<NavigationItem> top, std::shared_ptr<NavigationItem> back) {
    topItem_ = std::move(top);
    backItem_ = std::move(back);
    setNeedsLayout();
}

std::string NavigationBar::displayedText() const { return topItem_ ? topItem_->title() : std::string(); }

void NavigationBar::appendDebugProperties(DebugProperties& out) const {
    View::appendDebugProperties(out);
    if (barStyle_ == BarStyle::Black) out.emplace_back("style", "black");
}

}  // namespace ui
