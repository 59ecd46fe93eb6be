/*
 * Builds the two-button header from a registered layout and keeps the tapped button's title in the
 * selected colour. registerLayout adds a builder that makes a screen-wide white view, two
 * half-width buttons with consecutive tags and named outlets, and a divider and a bottom line;
 * load registers that builder when needed and loads it. Both buttons send the named action
 * "seeButtonClick:", which the constructor binds to seeButtonClick. That method colours the
 * sender, reports its tag minus kNoSeeTag to headerViewClick and greys the other button, and
 * awakeFromNib runs it on the left button.
 */
#include "tasks/ViewerHeaderView.h"

#include <utility>

#include "shell/ColorHex.h"
#include "ui/Font.h"
#include "ui/LayoutRegistry.h"
#include "ui/Screen.h"

namespace tasks {

namespace {

// Thickness in points of the divider and the bottom line; the divider starts half of it left of
// the midpoint so that it straddles the centre.
constexpr double kHairline = 0.5;

}  // namespace

ui::Color ViewerHeaderView::selectedColor() { return ui::Color::rgb(0.8667, 0.1922, 0.1569); }
ui::Color ViewerHeaderView::unselectedColor() { return ui::Color::rgb(0.2706, 0.2706, 0.2784); }

void ViewerHeaderView::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        const double width = ui::Screen::main().size().width;
        auto header = b.topLevel(foundation::Object::create<ViewerHeaderView>(ui::Rect{0, 0, width, kHeight}));
        header->setBackgroundColor(ui::Color::white());
        const std::pair<const char*, const char*> buttons[] = {{"noSeeButton", kNoSeeCaption},
                                                               {"seedButton", kSeedCaption}};
        // Tags count up from kNoSeeTag, one per button: left kNoSeeTag, right kNoSeeTag + 1, which
        // seeButtonClick turns back into 0 and 1.
        long tag = kNoSeeTag;
        double x = 0;
        for (const auto& [outletName, caption] : buttons) {
            // Each button is half the screen wide and x advances by that half, so on a 375-point
            // screen they start at 0 and 187.5.
            auto button = b.add(ui::Button::make(ui::Button::Type::Custom, ui::Rect{x, 0, width / 2, kHeight}));
            button->setTag(tag++);
            button->setTitle(std::string(caption));
            button->setTitleColor(unselectedColor());
            button->titleLabel()->setFont(ui::Font::systemFont(kTitleFontSize));
            header->addSubview(button);
            b.namedOutlet(header, outletName, button);
            // The action is matched by name and only reaches seeButtonClick because the
            // constructor defines "seeButtonClick:".
            b.action(button, ui::ControlEvent::TouchUpInside, header, "seeButtonClick:");
            x += width / 2;
        }
        // A hairline between the buttons and one under them.
        auto divider = ui::View::make(ui::Rect{width / 2 - kHairline / 2, 10, kHairline, kHeight - 20});
        // The bottom line lies inside the header: its top is kHeight - kHairline, 39.5 for a
        // 40-point header.
        auto line = ui::View::make(ui::Rect{0, kHeight - kHairline, width, kHairline});
        for (const auto& view : {divider, line}) {
            view->setBackgroundColor(shell::ColorHex::hexStringToColor("E5E5E5"));
            header->addSubview(view);
        }
    });
}

void ViewerHeaderView::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

std::shared_ptr<ViewerHeaderView> ViewerHeaderView::load() {
    // Registering on demand lets load work whether or not the registration function has run.
    if (!ui::LayoutRegistry::shared().contains(kLayoutName)) registerLayout();
    return ui::LayoutRegistry::shared().load<ViewerHeaderView>(kLayoutName);
}

ViewerHeaderView::ViewerHeaderView(const ui::Rect& frame) : ui::View(frame) {
    defineAction("seeButtonClick:", [this](ui::Control& sender) {
        // A sender that is not a button is ignored.
        if (auto* button = dynamic_cast<ui::Button*>(&sender)) seeButtonClick(*button);
    });
}

void ViewerHeaderView::awakeFromNib() {
    // Any headerViewClick already set is called with 0 here.
    if (auto left = noSeeButton()) seeButtonClick(*left);
}

void ViewerHeaderView::setTitles(std::vector<std::string> titles) {
    titles_ = std::move(titles);
    // An empty vector keeps the current captions; a single title goes on both buttons, since front
    // and back are then the same.
    if (titles_.empty()) return;
    if (auto left = noSeeButton()) left->setTitle(titles_.front());
    if (auto right = seedButton()) right->setTitle(titles_.back());
}

void ViewerHeaderView::seeButtonClick(ui::Button& sender) {
    sender.setTitleColor(selectedColor());
    // The index is the tag's offset: 7251 - 7250 gives 1.
    const long index = sender.tag() - kNoSeeTag;
    if (headerViewClick) headerViewClick(index);
    auto other = index == 0 ? seedButton() : noSeeButton();
    // The pointer comparison keeps the sender from being greyed when an outlet points at it.
    if (other && other.get() != &sender) other->setTitleColor(unselectedColor());
}

}  // namespace tasks
