#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ui {
class ViewController;
}

namespace qvtest {

// Fills the screen seams of subsystems not built yet (another user's page, private chat, task
// hall, task detail) with recording doubles: each call is written down as one line and answered
// with a plain screen of that class name, so a test can check what was opened and with what,
// and that the screen was pushed. Unfills them when it goes.
//
// Lines: "OtherUserMainController <userId>", "ChatViewController <txIdentifier> <userId>
// <conversation peer or ->", "TaskHallViewController", "TaskDetailViewController <taskId>".
class ScreenSeamRecorder {
public:
    ScreenSeamRecorder();
    ~ScreenSeamRecorder();
    ScreenSeamRecorder(const ScreenSeamRecorder&) = delete;
    ScreenSeamRecorder& operator=(const ScreenSeamRecorder&) = delete;

    // Fills the seams again, over whatever was filled since (the app's registrations fill the
    // task detail's seam with the real screen).
    void fill();

    const std::vector<std::string>& calls() const { return *calls_; }
    void clear() { calls_->clear(); }
    // The screens handed out, in call order (held weakly: the screen checks still see them go).
    const std::vector<std::weak_ptr<ui::ViewController>>& screens() const { return *screens_; }

private:
    std::shared_ptr<std::vector<std::string>> calls_;
    std::shared_ptr<std::vector<std::weak_ptr<ui::ViewController>>> screens_;
};

}  // namespace qvtest
