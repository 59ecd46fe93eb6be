/*
 * Walks the presentation chain from the window's root controller, keeping its last controller
 * other than the root.
 */
#include "automation/ScreenFinder.h"

namespace automation {

using namespace ui;

std::shared_ptr<ViewController> ScreenFinder::presented(const Window& window) {
    std::shared_ptr<ViewController> last;
    for (auto c = window.rootViewController(); c; c = c->presentedViewController()) {
        if (c != window.rootViewController()) last = c;
    }
    return last;
}

}  // namespace automation
