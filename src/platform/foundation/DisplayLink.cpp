/*
 * Runs a per-frame callback on the main run loop. add() schedules a repeating entry whose closure
 * holds the link and calls tick(), and tick() runs a copy of the shared callback. invalidate()
 * drops the callback and cancels the entry. A global count of live links backs liveCount().
 */
#include "foundation/DisplayLink.h"

#include "foundation/RunLoop.h"

namespace foundation {

namespace {
std::atomic<int> gLive{0};
}

std::shared_ptr<DisplayLink> DisplayLink::create(std::function<void(DisplayLink&)> fn) {
    return std::make_shared<DisplayLink>(Token{}, std::move(fn));
}

DisplayLink::DisplayLink(Token, std::function<void(DisplayLink&)> fn)
    : fn_(std::make_shared<std::function<void(DisplayLink&)>>(std::move(fn))) {
    gLive.fetch_add(1);
}

DisplayLink::~DisplayLink() {
    gLive.fetch_sub(1);
}

int DisplayLink::liveCount() {
    return gLive.load();
}

void DisplayLink::add(RunLoopMode mode) {
    QV_ASSERT_MAIN();
    if (!isValid()) return;
    if (id_ != 0) {
        if (mode == mode_) return;
        // Adding in a second mode widens the link to Common and retimes the existing entry,
        // instead of scheduling another one.
        mode_ = RunLoopMode::Common;
        RunLoop::main().retime(id_, period(), mode_);
        return;
    }
    mode_ = mode;
    auto self = shared_from_this();
    std::weak_ptr<DisplayLink> weak = self;
    // The tick closure's strong reference keeps the link alive while it is scheduled. The other
    // closure holds the link only weakly and invalidates it if it still exists.
    id_ = RunLoop::main().schedule(
        period(), period(), mode, [self] { self->tick(); },
        [weak] {
            if (auto link = weak.lock()) link->invalidate();
        });
}

void DisplayLink::invalidate() {
    if (!valid_.exchange(false)) return;
    auto self = weak_from_this().lock();  // the loop's reference may be the last one
    auto fn = std::move(fn_);
    fn_.reset();
    if (id_ != 0) RunLoop::main().cancel(id_);
}

void DisplayLink::setFrameInterval(int frames) {
    frameInterval_ = frames < 1 ? 1 : frames;
    if (id_ != 0 && isValid()) RunLoop::main().retime(id_, period(), mode_);
}

void DisplayLink::tick() {
    if (!isValid()) return;
    auto self = weak_from_this().lock();
    auto fn = fn_;  // stays alive even if the closure invalidates the link
    timestamp_ = RunLoop::main().now();
    if (fn && *fn) (*fn)(*this);
}

}  // namespace foundation
