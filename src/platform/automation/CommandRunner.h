#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/Command.h"
#include "foundation/JsonValue.h"
#include "foundation/Object.h"

namespace foundation {
class Timer;
}  // namespace foundation

namespace ui {
class View;
class Window;
}  // namespace ui

namespace automation {

// Carries out console commands on the key window the way a user would: taps
// go through hit testing (a covered view cannot be tapped), typing through
// the text inputs' edit path, swipes and scrolls through the pan
// recognisers, and time passes on the main loop's clock (virtual in tests,
// real in the app; see Pace). A tap, type, clear, swipe or scroll whose view
// is there but covered (a touch at it would reach a waiting overlay, an
// alert, another view) waits for the cover to go as `wait TEXT` waits for a
// text, and fails naming the cover when it stays; a view that is not there
// fails at once.
//
// Views are named "#ID" (an accessibility id, else an outlet name) or by the
// text they show, or a point of the window is tapped ("tap X,Y"); only views that show count (visible, and not clipped away
// by a list). A tap, back or swipe lets the screen transitions it started
// finish before it answers. `wait` answers on a later turn while the loop
// runs on. No answer repeats text typed into a field; texts, ids and paths an
// answer names appear as bounded, escaped excerpts (AnswerText).
//
// What comes from outside the window goes in through the app's own doors:
// `push` hands the payload to the application as the system hands a received
// remote notification; `pick` plays the person at the photo picker that shows;
// `receive` hands the messages to the app's Receiver (set by the app: its IM
// service delivers them as it delivers messages from the network). Their
// FILEs are read only when they are regular files (never a pipe or a device),
// at most kMaxInputBytes; a text starting with '{' or '[' is JSON given inline.
class CommandRunner : public foundation::Object {
public:
    struct Result {
        bool ok = true;
        std::string output;  // printed before the answer (dump, help); lines end in '\n'
        std::string error;   // why the command failed
        bool quit = false;   // the command ends the app
        // Failed because another view lies over the command's view (after waiting for it to go).
        bool covered = false;
    };
    using Done = std::function<void(Result)>;

    // What the app answers when `receive` hands it messages.
    struct Delivery {
        bool delivered = false;
        // Not delivered because nobody could receive them now (nobody signed in): a repeating
        // `receive` goes on and tries again at its next turn.
        bool nobodyToReach = false;
        std::string error;  // why not
    };
    // Delivers the messages of a JSON text: all of them (no turn), or only the one at `turn`
    // modulo their number.
    using Receiver = std::function<Delivery(const std::string& json, std::optional<std::size_t> turn)>;
    // The app's receiver for every runner (empty: `receive` fails). Main thread only.
    static void setReceiver(Receiver receiver);

    // Whether a view's picture is still on its way (a web image loading into it): what
    // `wait images` waits for, in every view that shows. Set by the app (empty: no picture is
    // ever awaited). Main thread only.
    using ImageProbe = std::function<bool(const ui::View& view)>;
    static void setImageProbe(ImageProbe probe);

    // How many times its seconds a wait for a state (`wait TEXT`, `wait gone`, `wait images`,
    // a command waiting for its view's cover to go) gives it before it fails, 1 or more
    // (anything else counts as 1); a plain `wait SECONDS` keeps its time. Tests of whole
    // scripts on a loaded machine raise it, so that they fail on a state that never comes
    // rather than on a slow one. Main thread only.
    static void setWaitScale(double scale);
    static double waitScale();

    // The payload `push` delivers, from a file or given inline (starting with '{'): a JSON
    // object. None, with `error` set, otherwise. The executable's --push reads it the same way.
    static std::optional<foundation::JsonValue> pushPayload(const std::string& source, std::string& error);

    static constexpr std::size_t kMaxInputBytes = 8 * 1024 * 1024;

    // How often `wait TEXT` (and a command whose view is covered) looks, how long a command
    // lets transitions finish, and how many drags `scroll` makes each way.
    static constexpr double kPollSeconds = 0.05;
    static constexpr double kSettleSeconds = 2;
    static constexpr int kMaxScrollDrags = 100;

    static std::shared_ptr<CommandRunner> make();

    // Runs `command`; `done` hears the result exactly once: at once, or for
    // `wait` and a command waiting for a cover to go on a later turn (never
    // after the runner is gone). A command given while a wait is still running
    // fails.
    void run(const Command& command, Done done);
    bool isWaiting() const { return waitJob_ != 0; }

protected:
    void teardown() override;

private:
    // The commands that act on the key window.
    Result act(ui::Window& window, const Command& command);
    Result dump(ui::Window& window);
    Result tap(ui::Window& window, const Command& command);
    Result tapAt(ui::Window& window, const Command& command);
    Result type(ui::Window& window, const Command& command);
    Result clear(ui::Window& window, const Command& command);
    Result back(ui::Window& window);
    Result swipe(ui::Window& window, const Command& command);
    Result scroll(ui::Window& window, const Command& command);
    Result screenshot(ui::Window& window, const Command& command);
    Result receive(const Command& command);
    Result push(const Command& command);
    Result pick(ui::Window& window, const Command& command);
    void wait(double seconds, Done done);
    // `wait TEXT`, `wait gone` and `wait images`, and the commands that touch a view: looks
    // every kPollSeconds until the command's condition holds (for a touch, until its view is
    // no longer covered, and then acts), failing at the deadline.
    void waitFor(const Command& command, double deadline, Done done);
    // One look of waitFor: the answer once there is one, none while the wait goes on. At the
    // `last` look the command is answered whatever it finds.
    std::optional<Result> look(const Command& command, bool last);

    uint64_t waitJob_ = 0;
    // The repeating deliveries of `receive --every`, stopped with the runner.
    std::vector<std::shared_ptr<foundation::Timer>> deliveries_;
};

}  // namespace automation
