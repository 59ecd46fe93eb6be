#include "shell/MissingScreen.h"

#include "ui/Color.h"
#include "ui/View.h"

namespace shell {

void MissingScreen::initUIView() {
    view()->setBackgroundColor(ui::Color::white());
    view()->setAccessibilityIdentifier(name_);
}

}  // namespace shell
