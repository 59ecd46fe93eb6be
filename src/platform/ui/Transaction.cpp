/*
 * Keeps a stack of transaction frames. Getters search from the innermost frame outward, so nested
 * transactions inherit what they leave unset. Setters write to the top frame, opening an implicit
 * one when the stack is empty. Committing pops a frame and marks its completion committed; the
 * completion fires once its pending animation count is zero. The implicit frame commits from a
 * task posted to the run loop, and reset bumps a generation counter so a task posted before the
 * reset does nothing.
 */
#include "ui/Transaction.h"

#include "foundation/RunLoop.h"

namespace ui {

namespace {

struct Frame {
    bool implicit = false;
    std::optional<double> duration;
    // Nested optional: the outer level says whether this frame set the timing at all, the inner
    // one lets a frame set it explicitly to none.
    std::optional<std::optional<TimingFunction>> timing;
    std::optional<bool> disableActions;
    std::shared_ptr<Transaction::Completion> completion;
};

std::vector<Frame>& stack() {
    static std::vector<Frame> frames;
    return frames;
}

// Compared by the posted implicit commit to detect a reset since posting.
uint64_t& generation() {
    static uint64_t g = 0;
    return g;
}

void commitTop() {
    auto& s = stack();
    if (s.empty()) return;
    // The completion is taken before pop_back, which destroys the frame holding the pointer.
    auto completion = s.back().completion;
    s.pop_back();
    if (completion) {
        completion->committed = true;
        completion->fireIfDone();
    }
}

// Changes made outside begin/commit go to an implicit transaction that
// commits at the end of the turn.
Frame& topFrame() {
    auto& s = stack();
    if (s.empty()) {
        Frame implicit;
        implicit.implicit = true;
        s.push_back(std::move(implicit));
        const uint64_t gen = generation();
        foundation::RunLoop::main().post([gen] {
            auto& st = stack();
            // Acts only if no reset happened since posting and the bottom frame is still the
            // implicit one.
            if (gen == generation() && !st.empty() && st.front().implicit) {
                while (st.size() > 1) commitTop();  // unbalanced begins die with the turn
                commitTop();
            }
        });
    }
    return s.back();
}

}  // namespace

void Transaction::Completion::animationEnded() {
    // Each finished animation decrements the count; the block fires only once the transaction is
    // committed and nothing is pending.
    --pending;
    fireIfDone();
}

void Transaction::Completion::fireIfDone() {
    if (!committed || pending > 0 || !fn) return;
    // fn is cleared before posting, so a second call does nothing; the block runs on a later turn,
    // never inside commit itself.
    auto run = std::move(fn);
    fn = nullptr;
    foundation::RunLoop::main().post(std::move(run));
}

void Transaction::begin() { stack().push_back(Frame{}); }

void Transaction::commit() {
    auto& s = stack();
    // An implicit top frame is left to its end-of-turn commit.
    if (s.empty() || s.back().implicit) return;  // unbalanced commit
    commitTop();
}

double Transaction::animationDuration() {
    const auto& s = stack();
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        if (it->duration) return *it->duration;
    }
    return 0.25;
}

void Transaction::setAnimationDuration(double seconds) { topFrame().duration = seconds; }

std::optional<TimingFunction> Transaction::animationTimingFunction() {
    const auto& s = stack();
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        if (it->timing) return *it->timing;
    }
    return std::nullopt;
}

void Transaction::setAnimationTimingFunction(std::optional<TimingFunction> timing) {
    topFrame().timing = std::move(timing);
}

bool Transaction::disableActions() {
    const auto& s = stack();
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        if (it->disableActions) return *it->disableActions;
    }
    return false;
}

void Transaction::setDisableActions(bool disabled) { topFrame().disableActions = disabled; }

// Each call replaces the top frame's completion with a new tracker, so animations counted against
// the earlier tracker do not hold back the new block.
void Transaction::setCompletionBlock(std::function<void()> fn) {
    auto c = std::make_shared<Completion>();
    c->fn = std::move(fn);
    topFrame().completion = std::move(c);
}

std::vector<std::shared_ptr<Transaction::Completion>> Transaction::activeCompletions() {
    std::vector<std::shared_ptr<Completion>> out;
    for (const auto& f : stack()) {
        if (f.completion) out.push_back(f.completion);
    }
    return out;
}

// Counts explicit frames only; the implicit frame adds nothing.
int Transaction::depth() {
    int n = 0;
    for (const auto& f : stack()) n += f.implicit ? 0 : 1;
    return n;
}

void Transaction::reset() {
    stack().clear();
    ++generation();
}

}  // namespace ui
