#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "automation/CommandRunner.h"
#include "foundation/Object.h"

namespace automation {

// A console session: the lines of a script, then lines as they come in
// (standard input), run one at a time, each on its own turn of the main loop,
// and answered on `out` with "ok" or "error: ..." (a dump's or help's text
// comes before its "ok"). Blank lines and comments are skipped unanswered.
//
// The first script line that fails ends the session with exit status 1 (its
// answer names the line: "error: line 3: ..."); a failing input line is only
// answered. `quit`, and the end of the input once everything before it has
// run, end the session with the status it has. Ending calls `finish` once
// (the app stops its run loop there). Lines are never written back, so text
// typed into a secure field appears nowhere. Main thread only.
class CommandSession : public foundation::Object {
public:
    static std::shared_ptr<CommandSession> make(std::ostream& out, std::function<void()> finish);
    CommandSession(std::ostream& out, std::function<void()> finish);

    // Lines that run before any input line. A relative FILE that a line of the script reads
    // (receive, push, pick) is found in `folder`, the script's own (empty: the working folder).
    void addScript(std::vector<std::string> lines, std::string folder = {});
    // A line of input, run after the script and the input before it.
    void addLine(std::string line);
    // A line of input that could not be read (`why`: what was wrong with it), answered with
    // that error in its turn, as an unusable line is.
    void addRefusedLine(std::string why);
    // No more input will come.
    void endInput();

    bool isFinished() const { return finished_; }
    // 0, or 1 once a script line failed.
    int exitStatus() const { return status_; }

private:
    struct Line {
        std::string text;
        int scriptLine = 0;  // 1-based place in the script; 0 for input
        std::string refusal;  // set for a line that could not be read: its answer
    };

    void schedule();
    void runNext();
    void answer(const Line& line, CommandRunner::Result result);
    void end(int status);

    std::ostream& out_;
    std::function<void()> finish_;
    std::shared_ptr<CommandRunner> runner_ = CommandRunner::make();
    std::deque<Line> script_;
    std::deque<Line> input_;
    std::string scriptFolder_;
    bool inputEnded_ = false;
    bool busy_ = false;
    bool scheduled_ = false;
    bool finished_ = false;
    int status_ = 0;
};

}  // namespace automation
