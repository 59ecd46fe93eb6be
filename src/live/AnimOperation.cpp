#include "live/AnimOperation.h"

#include <utility>

#include "live/GiftModel.h"
#include "live/PresentView.h"
#include "ui/View.h"

namespace live {

std::shared_ptr<AnimOperation> AnimOperation::animOperationWithUserID(const std::string& /*key*/,
                                                                       std::shared_ptr<GiftModel> model,
                                                                       FinishedBlock finishedBlock) {
    return std::shared_ptr<AnimOperation>(new AnimOperation(std::move(model), std::move(finishedBlock)));
}

AnimOperation::AnimOperation(std::shared_ptr<GiftModel> model, FinishedBlock finishedBlock)
    : model_(std::move(model)), finishedBlock_(std::move(finishedBlock)) {}

std::int64_t AnimOperation::animCount() const { return presentView_ ? presentView_->animCount() : animCount_; }

void AnimOperation::setAnimCount(std::int64_t count) {
    if (presentView_) {
        presentView_->setAnimCount(count);
    } else {
        animCount_ = count;
    }
}

void AnimOperation::countStep(std::int64_t giftCount) {
    if (presentView_) {
        presentView_->setGiftCount(giftCount);
        presentView_->shakeNumberLabel();
        return;
    }
    // Its hide is asked for once it shows, so that it shows the whole count.
    giftCount_ = giftCount;
    ++animCount_;
}

AnimOperation::~AnimOperation() {
    if (presentView_) presentView_->stop();
}

void AnimOperation::execute() {
    if (isCancelled()) {
        finish();
        return;
    }
    auto list = listView_.lock();
    if (!list) {
        // Nowhere to show it: the run ends as a banner cut short would, so the key is freed.
        bannerEnded(false, animCount_);
        return;
    }
    presentView_ = PresentView::make(bannerFrame_);
    presentView_->setModel(model_);
    presentView_->setAnimCount(animCount_);
    if (giftCount_ != 0) presentView_->setGiftCount(giftCount_);
    presentView_->setOriginFrame(presentView_->frame());
    list->addSubview(presentView_);
    std::weak_ptr<AnimOperation> weak = std::static_pointer_cast<AnimOperation>(shared_from_this());
    presentView_->animateWithCompleteBlock([weak](bool finished, std::int64_t count) {
        if (auto self = weak.lock()) self->bannerEnded(finished, count);
    });
}

void AnimOperation::bannerEnded(bool finished, std::int64_t count) {
    // The lane goes on whatever the flag says: a hide cut short must not hold it.
    auto keepAlive = shared_from_this();
    finishedFlag_ = finished;
    auto block = std::move(finishedBlock_);
    finishedBlock_ = nullptr;
    if (block) block(finished, count);
    if (!isFinished()) finish();
}

void AnimOperation::drop() {
    if (presentView_ || !finishedBlock_) return;
    // Shown, it would have counted once more at its first step.
    bannerEnded(false, animCount_ + 1);
}

void AnimOperation::stop() {
    finishedBlock_ = nullptr;
    if (presentView_) presentView_->stop();
    cancel();
    if (isExecuting()) finish();
}

}  // namespace live
