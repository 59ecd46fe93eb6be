/*
 * Holds the four app-wide bar looks in one function-local static registry, so each accessor
 * returns a mutable reference to the same object. reset replaces the whole registry with
 * default-constructed looks.
 */
#include "ui/Appearance.h"

namespace ui {

namespace {
struct Registry {
    Appearance::NavigationBarLook navigationBar;
    Appearance::BarButtonItemLook barButtonItem;
    Appearance::TabBarLook tabBar;
    Appearance::TabBarItemLook tabBarItem;
};

Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

Appearance::NavigationBarLook& Appearance::navigationBar() { return registry().navigationBar; }
Appearance::BarButtonItemLook& Appearance::barButtonItem() { return registry().barButtonItem; }
Appearance::TabBarLook& Appearance::tabBar() { return registry().tabBar; }
Appearance::TabBarItemLook& Appearance::tabBarItem() { return registry().tabBarItem; }

void Appearance::reset() { registry() = Registry{}; }

}  // namespace ui
