/*
 * Runs a console session's lines one per main-loop turn. Adding script or input lines, or ending
 * the input, calls schedule, which posts runNext at most once while no command is running. runNext
 * takes the script queue while it has lines and only then the input queue; it answers refused and
 * unparsable lines itself and hands each command to the runner, whose result comes back through
 * answer. answer prints the result, clears busy and either ends the session or schedules the next
 * line, and end empties both queues and calls finish.
 */
#include "automation/CommandSession.h"

#include "automation/CommandParser.h"
#include "foundation/RunLoop.h"

namespace automation {

std::shared_ptr<CommandSession> CommandSession::make(std::ostream& out,
                                                     std::function<void()> finish) {
    return foundation::Object::create<CommandSession>(out, std::move(finish));
}

CommandSession::CommandSession(std::ostream& out, std::function<void()> finish)
    : out_(out), finish_(std::move(finish)) {}

void CommandSession::addScript(std::vector<std::string> lines, std::string folder) {
    scriptFolder_ = std::move(folder);
    int number = 0;
    // Script lines are numbered from 1 so that a failure can name its line; input lines keep 0,
    // which is how answer and the path rule in runNext tell the two apart.
    for (auto& text : lines) script_.push_back({std::move(text), ++number, {}});
    schedule();
}

void CommandSession::addLine(std::string line) {
    input_.push_back({std::move(line), 0, {}});
    schedule();
}

void CommandSession::addRefusedLine(std::string why) {
    input_.push_back({{}, 0, std::move(why)});
    schedule();
}

void CommandSession::endInput() {
    inputEnded_ = true;
    schedule();
}

void CommandSession::schedule() {
    // Only one turn is posted at a time; while a command runs, answer schedules the next line
    // itself, and after end nothing more runs.
    if (scheduled_ || busy_ || finished_) return;
    scheduled_ = true;
    foundation::RunLoop::main().post(weakly(&CommandSession::runNext));
}

void CommandSession::runNext() {
    scheduled_ = false;
    if (busy_ || finished_) return;
    // The script queue wins whenever it has lines, even over input that was added before the
    // script.
    auto& queue = script_.empty() ? input_ : script_;
    if (queue.empty()) {
        // With the input still open an empty queue just waits; the next addLine or endInput
        // schedules again.
        if (inputEnded_) end(status_);
        return;
    }
    const Line line = std::move(queue.front());
    queue.pop_front();
    if (!line.refusal.empty()) {
        answer(line, {false, {}, line.refusal, false});
        return;
    }
    auto parsed = CommandParser::parse(line.text);
    if (!parsed.command) {
        if (parsed.error.empty()) {
            // Nothing is answered here, so the next line must be scheduled here instead of by
            // answer.
            schedule();  // a blank line or a comment
        } else {
            answer(line, {false, {}, parsed.error, false});
        }
        return;
    }
    // A script's input files lie beside it, wherever the app was started from; its
    // screenshots land in the working folder.
    auto& command = *parsed.command;
    // Only script lines get the folder: with folder "tests", "msgs.json" becomes
    // "tests/msgs.json", while "/tmp/msgs.json" and every input line keep their text.
    if (command.readsFile() && line.scriptLine > 0 && !scriptFolder_.empty() && command.text.front() != '/') {
        command.text = scriptFolder_ + "/" + command.text;
    }
    // busy_ is set before run because the runner may answer at once, and answer clears it again.
    busy_ = true;
    runner_->run(command, weakly(&CommandSession::answer, line));
}

void CommandSession::answer(const Line& line, CommandRunner::Result result) {
    busy_ = false;
    out_ << result.output;
    if (result.ok) {
        out_ << "ok\n";
    } else {
        out_ << "error: ";
        if (line.scriptLine > 0) out_ << "line " << line.scriptLine << ": ";
        out_ << result.error << "\n";
    }
    out_.flush();
    // A failing script line stops everything with status 1; a failing input line is only printed
    // and the session goes on.
    if (!result.ok && line.scriptLine > 0) {
        end(1);
    } else if (result.quit) {
        end(status_);
    } else {
        schedule();
    }
}

void CommandSession::end(int status) {
    // Quit, a failing script line and the end of input can each reach here; the guard keeps finish
    // to a single call.
    if (finished_) return;
    finished_ = true;
    status_ = status;
    script_.clear();
    input_.clear();
    if (finish_) finish_();
}

}  // namespace automation
