#include "ui/NavigationBarTransition.h"

namespace ui {

namespace {
bool installed = false;
}  // namespace

void NavigationBarTransition::install() { installed = true; }

bool NavigationBarTransition::isInstalled() { return installed; }

}  // namespace ui
