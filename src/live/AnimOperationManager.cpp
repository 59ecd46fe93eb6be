/*
 * Schedules gift banners per key on two lanes, chosen by whether the key's integer value is odd or
 * even. The cache holds one run per key, so a repeated gift adds a count to that key's waiting or
 * showing banner. When a run ends, its count is remembered for kForgetDelay so that a new banner
 * for the key continues from it. Each lane keeps at most kMaxWaitingPerLane runs waiting, and
 * tearDown stops everything and turns later calls into no-ops.
 */
#include "live/AnimOperationManager.h"

#include <utility>

#include "foundation/OperationQueue.h"
#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "live/AnimOperation.h"
#include "live/GiftModel.h"
#include "live/PresentView.h"
#include "ui/View.h"

namespace live {

namespace {
constexpr const char* kForgetPrefix = "forget:";
}

AnimOperationManager::AnimOperationManager() = default;
AnimOperationManager::~AnimOperationManager() = default;

// Each queue is created on first use: odd keys go to queue1_ and even keys to queue2_.
foundation::OperationQueue& AnimOperationManager::lane(bool odd) {
    auto& queue = odd ? queue1_ : queue2_;
    if (!queue) queue = std::make_unique<foundation::OperationQueue>();
    return *queue;
}

std::int64_t AnimOperationManager::integerValue(std::string_view key) { return foundation::Text::integerValue(key); }

// A key "17" gives 17 % 2 = 1, the odd lane. A key "-3" gives -1, which is not 0, so it also takes
// the odd lane.
bool AnimOperationManager::usesOddLane(std::string_view key) { return integerValue(key) % 2 != 0; }

std::shared_ptr<AnimOperation> AnimOperationManager::makeOperation(const std::string& key,
                                                                   const std::shared_ptr<GiftModel>& model,
                                                                   FinishedBlock finishedBlock) {
    // The run's own weak handle is filled in after creation, because the end callback cannot
    // capture the run before it exists. Holding it weakly avoids a cycle from the run to its block
    // and back to the run.
    auto op = std::make_shared<std::weak_ptr<AnimOperation>>();
    auto weak = weakSelf<AnimOperationManager>();
    auto made = AnimOperation::animOperationWithUserID(
        key, model, [weak, key, op, finishedBlock = std::move(finishedBlock)](bool finished, std::int64_t count) {
            auto self = weak.lock();
            if (!self) return;
            auto run = op->lock();
            self->runEnded(key, run.get(), finished, count, finishedBlock);
        });
    *op = made;
    // The parent view is taken once, when the run is made.
    made->setListView(parentView_);
    return made;
}

void AnimOperationManager::animWithUserID(const std::string& key, const std::shared_ptr<GiftModel>& model,
                                          FinishedBlock finishedBlock) {
    if (tornDown_ || !model) return;
    if (auto it = operationCache_.find(key); it != operationCache_.end()) {
        // The key's banner waits or shows: one more count on it.
        it->second->countStep(model->giftCount);
        return;
    }
    // A model that counts nothing gives no banner; keeping one in the cache unqueued would hold
    // the key for good.
    if (model->giftCount == 0) return;
    auto op = makeOperation(key, model, std::move(finishedBlock));
    // If the key's last count was 5, the new run starts at 5 and the model's giftCount becomes 6.
    if (auto it = userGigtInfos_.find(key); it != userGigtInfos_.end()) {
        // Its last banner ended less than 3.0 s ago: the new one goes on from its count.
        op->setAnimCount(it->second);
        model->giftCount = it->second + 1;
    }
    // Room is made before the new run is queued, so the run just added is never the one dropped.
    makeRoomToWait(usesOddLane(key));
    operationCache_[key] = op;
    queue(key, op);
}

void AnimOperationManager::queue(const std::string& key, const std::shared_ptr<AnimOperation>& op) {
    const bool odd = usesOddLane(key);
    const auto parent = parentView();
    const double w = parent ? parent->bounds().width() : 0;
    // The banner starts off screen to the left at half the parent's width. A width of 375 gives x
    // -187.5 and width 187.5.
    const ui::Rect frame{-w / 2, odd ? kOddLaneY : kEvenLaneY, w / 2, kBannerHeight};
    op->setBannerFrame(frame);
    lane(odd).add(op);
    // queued_[0] tracks the odd lane and queued_[1] the even lane.
    queued_[odd ? 0 : 1].push_back(op);
}

void AnimOperationManager::makeRoomToWait(bool odd) {
    auto& queued = queued_[odd ? 0 : 1];
    // Only runs still waiting stay in the list; started, finished and released runs are pruned.
    std::erase_if(queued, [](const std::weak_ptr<AnimOperation>& weak) {
        auto op = weak.lock();
        return !op || op->hasStarted() || op->isFinished();
    });
    while (queued.size() >= kMaxWaitingPerLane) {
        auto oldest = queued.front().lock();
        queued.pop_front();
        if (!oldest) continue;
        // Cancelling first keeps the lane from starting the run. drop then runs its end callback
        // through runEnded, which frees the key's cache entry.
        lane(odd).cancel(oldest);
        oldest->drop();
    }
}

void AnimOperationManager::runEnded(const std::string& key, const AnimOperation* op, bool finished,
                                    std::int64_t count, const FinishedBlock& finishedBlock) {
    // After teardown, end callbacks from stopped or cancelled runs change nothing.
    if (tornDown_) return;
    if (finishedBlock) finishedBlock(finished, count);
    userGigtInfos_[key] = count;
    // Only while the entry is still this run's.
    if (auto it = operationCache_.find(key); it != operationCache_.end() && it->second.get() == op) {
        // Released after this turn: the run's own code is still on the stack.
        foundation::RunLoop::main().deferRelease(it->second);
        operationCache_.erase(it);
    }
    auto& loop = foundation::RunLoop::main();
    const std::string selector = forgetSelector(key);
    // Each end restarts the key's forget timer, so the count is kept for kForgetDelay after the
    // latest end.
    loop.cancelPreviousPerformRequests(this, selector);
    auto weak = weakSelf<AnimOperationManager>();
    loop.performAfterDelay(
        this, selector, kForgetDelay,
        [weak, key] {
            if (auto self = weak.lock()) self->userGigtInfos_.erase(key);
        },
        foundation::RunLoopMode::Common);
}

// A separate selector per key lets one key's timer be cancelled without touching the others.
std::string AnimOperationManager::forgetSelector(const std::string& key) const { return kForgetPrefix + key; }

std::size_t AnimOperationManager::queue1Count() const { return queue1_ ? queue1_->operationCount() : 0; }
std::size_t AnimOperationManager::queue2Count() const { return queue2_ ? queue2_->operationCount() : 0; }

// The count is of cached runs whose banner is not on screen yet.
std::size_t AnimOperationManager::waitingCount() const {
    std::size_t n = 0;
    for (const auto& [key, op] : operationCache_) {
        if (!op->hasStarted()) ++n;
    }
    return n;
}

// The flag is set first, so any callback fired by the cancels and stops below returns early in
// runEnded. The cache is moved out before the runs are stopped, so the loop does not walk a map
// being changed.
void AnimOperationManager::tearDown() {
    if (tornDown_) return;
    tornDown_ = true;
    foundation::RunLoop::main().cancelPreviousPerformRequests(this);
    if (queue1_) queue1_->cancelAll();
    if (queue2_) queue2_->cancelAll();
    auto cache = std::move(operationCache_);
    operationCache_.clear();
    for (auto& [key, op] : cache) op->stop();
    userGigtInfos_.clear();
    for (auto& queued : queued_) queued.clear();
}

// The manager's own state is torn down before the base object's teardown runs.
void AnimOperationManager::teardown() {
    tearDown();
    foundation::Object::teardown();
}

}  // namespace live
