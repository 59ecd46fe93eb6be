#include "shell/MissingScreen.h"

#include "foundation/Log.h"
#include "ui/Color.h"
#include "ui/NavigationController.h"
#include "ui/View.h"

namespace shell {

void MissingScreen::initUIView() {
    view()->setBackgroundColor(ui::Color::white());
    view()->setAccessibilityIdentifier(name_);
    // Standing in for a tab's first screen, it has nowhere to go back to.
    if (auto nav = navigationController();
        nav && !nav->viewControllers().empty() && nav->viewControllers().front().get() == this) {
        setBackButton(false);
    }
}

std::shared_ptr<ui::ViewController> MissingScreen::madeOrStandIn(std::shared_ptr<ui::ViewController> made,
                                                                const std::string& name) {
    if (made) return made;
    QV_LOGF("no %@ screen: a stand-in takes its place", name);
    return make(name);
}

}  // namespace shell
