#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "automation/Command.h"
#include "foundation/Object.h"

namespace ui {
class View;
class Window;
}  // namespace ui

namespace automation {

// Carries out console commands on the key window the way a user would: taps
// go through hit testing (a covered view cannot be tapped), typing through
// the text inputs' edit path, swipes and scrolls through the pan
// recognisers, and time passes on the main loop's clock (virtual in tests,
// real in the app; see Pace).
//
// Views are named "#ID" (an accessibility id, else an outlet name) or by the
// text they show; only views that show count (visible, and not clipped away
// by a list). A tap, back or swipe lets the screen transitions it started
// finish before it answers. `wait` answers on a later turn while the loop
// runs on. No answer repeats text typed into a field.
class CommandRunner : public foundation::Object {
public:
    struct Result {
        bool ok = true;
        std::string output;  // printed before the answer (dump, help); lines end in '\n'
        std::string error;   // why the command failed
        bool quit = false;   // the command ends the app
    };
    using Done = std::function<void(Result)>;

    // How often `wait TEXT` looks, how long a command lets transitions
    // finish, and how many drags `scroll` makes each way.
    static constexpr double kPollSeconds = 0.05;
    static constexpr double kSettleSeconds = 2;
    static constexpr int kMaxScrollDrags = 100;

    static std::shared_ptr<CommandRunner> make();

    // Runs `command`; `done` hears the result exactly once: at once, or for
    // `wait` on a later turn (never after the runner is gone). A command
    // given while a wait is still running fails.
    void run(const Command& command, Done done);
    bool isWaiting() const { return waitJob_ != 0; }

protected:
    void teardown() override;

private:
    // The commands that act on the key window.
    Result act(ui::Window& window, const Command& command);
    Result dump(ui::Window& window);
    Result tap(ui::Window& window, const Command& command);
    Result type(ui::Window& window, const Command& command);
    Result back(ui::Window& window);
    Result swipe(ui::Window& window, const Command& command);
    Result scroll(ui::Window& window, const Command& command);
    Result screenshot(ui::Window& window, const Command& command);
    void wait(double seconds, Done done);
    void waitFor(const Command& command, double deadline, Done done);

    uint64_t waitJob_ = 0;
};

}  // namespace automation
