/*
 * Installs recording factories into four screen seams and removes them again in the destructor.
 * Each factory formats its arguments into one line and appends it to a shared call log. It then
 * makes a MissingScreen named after the seam, keeps a weak reference to it and returns it. The log
 * and screen list sit behind shared pointers that the factory lambdas capture, so the recorder
 * object and the installed factories see the same vectors.
 */
#include "support/ScreenSeamRecorder.h"

#include "im/Conversation.h"
#include "models/tasks/TaskInfo.h"
#include "shell/ChatScreenSeam.h"
#include "shell/MissingScreen.h"
#include "shell/OtherUserMainSeam.h"
#include "shell/TaskDetailSeam.h"
#include "shell/TaskHallSeam.h"

namespace qvtest {

namespace {
// An absent optional shows as "-" so every line keeps the same number of fields.
std::string orDash(const std::optional<std::string>& s) {
    return s ? *s : "-";
}
}  // namespace

ScreenSeamRecorder::ScreenSeamRecorder()
    : calls_(std::make_shared<std::vector<std::string>>()),
      screens_(std::make_shared<std::vector<std::weak_ptr<ui::ViewController>>>()) {
    fill();
}

void ScreenSeamRecorder::fill() {
    // Copies of the shared pointers go into the lambdas. The lambdas hold no `this`, so the
    // installed factories never refer back to the recorder object itself.
    auto calls = calls_;
    auto screens = screens_;
    auto screen = [calls, screens](std::string name, std::string line) {
        calls->push_back(line.empty() ? name : name + " " + line);
        std::shared_ptr<ui::ViewController> made = shell::MissingScreen::make(std::move(name));
        // Only a weak reference is kept. The caller gets the sole strong one, so the recorder
        // never keeps a handed-out screen alive.
        screens->push_back(made);
        return made;
    };
    shell::OtherUserMainSeam::setFactory(
        [screen](const std::string& userId) { return screen(shell::OtherUserMainSeam::kScreen, userId); });
    shell::ChatScreenSeam::setFactory(
        [screen](const std::shared_ptr<im::Conversation>& conversation, const shell::UserInfo& peer) {
            // A null conversation leaves "-" as the last field. For example, the peer ids "tx1"
            // and "u1" with no conversation give "ChatViewController tx1 u1 -".
            return screen(shell::ChatScreenSeam::kScreen, orDash(peer.txIdentifier) + " " + orDash(peer.userId) +
                                                              " " + (conversation ? conversation->getReceiver() : "-"));
        });
    shell::TaskHallSeam::setFactory([screen] { return screen(shell::TaskHallSeam::kScreen, ""); });
    shell::TaskDetailSeam::setFactory(
        [screen](const tasks::TaskInfo& task) { return screen(shell::TaskDetailSeam::kScreen, orDash(task.taskId)); });
}

// Every seam that fill sets is reset here, so no recording factory outlives the recorder.
ScreenSeamRecorder::~ScreenSeamRecorder() {
    shell::OtherUserMainSeam::reset();
    shell::ChatScreenSeam::reset();
    shell::TaskHallSeam::reset();
    shell::TaskDetailSeam::reset();
}

}  // namespace qvtest
