#pragma once

#include <functional>
#include <memory>

namespace ui {
class ViewController;
}

namespace shell {

// The first-run guide the launch shows when the app's version is new to this device. The guide
// fills the factory from the registration function; the launch makes its screen through it.
//
// Until filled, make() gives a new sign-in landing screen (with a debug line), the screen the
// guide hands over to, so a first launch still leads to sign-in. Main thread only.
class FirstRunGuideSeam {
public:
    using Factory = std::function<std::shared_ptr<ui::ViewController>()>;

    static void setFactory(Factory factory);
    static bool isFilled();
    // Tests: back to unfilled.
    static void reset();

    static std::shared_ptr<ui::ViewController> make();
};

}  // namespace shell
