/*
 * Drives one process-wide countdown button through a run of numbers or of image names, with one
 * animated step per number or image. The shared instance sits in sharedSlot. The file-level
 * running flag and generation counter coordinate runs: each new run, hidden and endCutShort bump
 * the generation, and an animation completion holding an older generation does nothing. The play
 * calls set up the label, place it with baseSetUp, then call step. step fires the begin callbacks
 * only before the first step and hands off to numberStep or imageStep until finish reports success
 * and hides the label.
 */
#include "widgets/RLKCountdownLabel.h"

#include "foundation/Format.h"
#include "ui/Screen.h"
#include "ui/ViewAnimation.h"
#include "widgets/VisibleScreen.h"

namespace widgets {

namespace {

// Never destroyed: the shared label lives for the process (tests replace it
// through resetShared).
std::shared_ptr<RLKCountdownLabel>& sharedSlot() {
    static auto* slot = new std::shared_ptr<RLKCountdownLabel>();
    return *slot;
}

// running is set by the first numberStep or imageStep of a run and cleared by hidden, resetShared,
// endCutShort or a new image run; while it is set, playWithNumber refuses to start.
bool running = false;
// Bumped by every new run and by hidden(); a step of an older run stops.
uint64_t generation = 0;

}  // namespace

RLKCountdownLabel::RLKCountdownLabel(const ui::Rect& frame) : ui::Button(frame, Type::Custom) {}

std::shared_ptr<RLKCountdownLabel> RLKCountdownLabel::share() {
    auto& slot = sharedSlot();
    if (!slot) {
        slot = foundation::Object::create<RLKCountdownLabel>();
        slot->setEnabled(false);
        // A newly made shared label has no run in progress, so running is cleared with it.
        running = false;
    }
    return slot;
}

void RLKCountdownLabel::resetShared() {
    auto& slot = sharedSlot();
    if (slot) {
        // hidden runs while the slot still holds the old label, so it resets that label instead of
        // making a new one through share.
        hidden();
        slot->removeFromSuperview();
        slot.reset();
    }
    running = false;
    // This bump also covers an empty slot, so any pending step of an earlier run is ignored.
    ++generation;
}

bool RLKCountdownLabel::isRunning() { return running; }

const std::shared_ptr<ui::ImageView>& RLKCountdownLabel::mainImageView() {
    if (!mainImageView_) {
        mainImageView_ = ui::ImageView::make();
        mainImageView_->setHidden(true);
    }
    return mainImageView_;
}

// --- class operations -------------------------------------------------------

std::shared_ptr<RLKCountdownLabel> RLKCountdownLabel::playWithNumber(int64_t n, std::optional<std::string> endTitle,
                                                                     Block begin, Block success) {
    // During a run a number run is refused and returns null, whereas an image run takes over.
    if (running) return nullptr;
    auto label = share();
    ++generation;
    label->setHidden(false);
    // Zero or a negative count falls back to kDefaultNumber.
    label->number_ = n > 0 ? n : kDefaultNumber;
    // An absent end title, begin block or success block keeps the value stored from before; the
    // end title even outlasts hidden, which clears only the delegate and the blocks.
    if (endTitle) label->endTitle_ = std::move(endTitle);
    if (begin) label->beginBlock_ = begin;
    if (success) label->successBlock_ = std::move(success);
    label->countDownType_ = Numbers;
    label->baseSetUp();
    // The first step gets this call's begin; later steps pass the stored beginBlock_.
    label->step(begin);
    return label;
}

std::shared_ptr<RLKCountdownLabel> RLKCountdownLabel::playWithNumber(int64_t n, std::optional<std::string> endTitle,
                                                                     Block success) {
    // Each shorter overload fills in the missing arguments from the shared label's stored values,
    // which the full overload then stores again unchanged.
    return playWithNumber(n, std::move(endTitle), share()->beginBlock_, std::move(success));
}

std::shared_ptr<RLKCountdownLabel> RLKCountdownLabel::playWithNumber(int64_t n, Block success) {
    return playWithNumber(n, share()->endTitle_, std::move(success));
}

std::shared_ptr<RLKCountdownLabel> RLKCountdownLabel::playWithNumber(int64_t n, std::optional<std::string> endTitle) {
    return playWithNumber(n, std::move(endTitle), share()->successBlock_);
}

std::shared_ptr<RLKCountdownLabel> RLKCountdownLabel::playWithNumber(int64_t n) {
    return playWithNumber(n, share()->endTitle_, share()->successBlock_);
}

std::shared_ptr<RLKCountdownLabel> RLKCountdownLabel::play() { return playWithNumber(0); }

// The unnamed double is ignored: the length of the name list decides the number of steps.
std::shared_ptr<RLKCountdownLabel> RLKCountdownLabel::playWithImages(const Names& names, double, Block begin,
                                                                     Block success) {
    auto label = share();
    // A new image run ends whatever run was going on: it starts afresh.
    ++generation;
    // Clearing running lets step fire the begin callbacks for this new run.
    running = false;
    label->beginBlock_ = begin;
    label->successBlock_ = std::move(success);
    label->countDownType_ = Images;
    label->images_ = names;
    label->baseSetUp();
    label->step(begin);
    return label;
}

std::shared_ptr<RLKCountdownLabel> RLKCountdownLabel::playWithImages(const Names& names, Block begin, Block success) {
    return playWithImages(names, static_cast<double>(names.size()), std::move(begin), std::move(success));
}

void RLKCountdownLabel::addCountdownBeginBlock(Block begin) { share()->beginBlock_ = std::move(begin); }

void RLKCountdownLabel::addCountdownSuccessBlock(Block success) { share()->successBlock_ = std::move(success); }

void RLKCountdownLabel::addCountdownBeginBlock(Block begin, Block successBlock) {
    addCountdownBeginBlock(std::move(begin));
    addCountdownSuccessBlock(std::move(successBlock));
}

void RLKCountdownLabel::addDelegate(std::weak_ptr<RLKCountdownLabelDelegate> delegate) {
    share()->delegate_ = std::move(delegate);
}

void RLKCountdownLabel::hidden() {
    running = false;
    ++generation;
    auto label = share();
    label->setTransform(ui::AffineTransform::identity());
    label->delegate_.reset();
    label->beginBlock_ = nullptr;
    label->successBlock_ = nullptr;
    label->setHidden(true);
}

// --- steps ------------------------------------------------------------------

void RLKCountdownLabel::baseSetUp() {
    const ui::Rect screen = ui::Screen::main().bounds();
    setHidden(false);
    setFrame({0, 0, kLabelWidth, screen.width()});
    // The label starts scaled up and fully transparent, so animateIn can shrink it and fade it in
    // to the identity transform; an image run replaces this scale with kImageScale.
    setTransform(transform().scaled(kNumberScale, kNumberScale));
    setAlpha(0);
    if (countDownType_ == Images) {
        setTransform(ui::AffineTransform::makeScale(kImageScale, kImageScale));
    } else {
        setTitle(foundation::Format::format("%zd", number_));
    }
    setTitleColor(ui::Color::red());
    // Font size follows the screen's width: a 414-pt screen gives 20 pt, and a 375-pt screen about
    // 18.1 pt.
    titleLabel()->setFont(ui::Font::boldSystemFont(screen.width() * 20 / 414));
    if (auto host = VisibleScreen::view()) host->addSubview(sharedSelf<RLKCountdownLabel>());
    setCenter(screen.center());
    titleLabel()->setTextAlignment(ui::TextAlignment::Center);
}

void RLKCountdownLabel::step(const Block& begin) {
    // Begin callbacks fire only while no run is marked, that is, before the first number or image
    // is shown.
    if (!running) {
        if (begin) begin(*this);
        if (auto d = delegate(); d && d->countdownBegin) {
            auto callback = d->countdownBegin;
            callback(*this);
        }
    }
    if (countDownType_ == Images) imageStep();
    else numberStep();
}

void RLKCountdownLabel::animateIn(std::function<void()> then) {
    // The generation is captured when the animation starts; a new run, hidden or endCutShort in
    // the meantime changes it and voids this completion.
    const uint64_t run = generation;
    std::weak_ptr<RLKCountdownLabel> weak = weakSelf<RLKCountdownLabel>();
    ui::ViewAnimation::animate(
        kStepDuration,
        [weak] {
            if (auto self = weak.lock()) {
                self->setTransform(ui::AffineTransform::identity());
                self->setAlpha(1);
            }
        },
        [weak, run, then = std::move(then)](bool finished) {
            // A step of an ended run does nothing.
            auto self = weak.lock();
            if (run != generation || !self) return;
            // An animation that did not finish ends the run silently through endCutShort instead
            // of advancing it.
            if (!finished) {
                self->endCutShort();
                return;
            }
            then();
        });
}

void RLKCountdownLabel::numberStep() {
    // Example: n = 3 with an end title shows 3, 2, 1 and then the title; without one it shows 3,
    // 2, 1 and then finishes.
    const int64_t limit = endTitle_ ? 0 : 1;
    if (number_ < limit) {
        finish();
        return;
    }
    running = true;
    setTitle(number_ != 0 ? foundation::Format::format("%zd", number_) : endTitle_.value_or(""));
    animateIn([this] {
        --number_;
        setAlpha(0);
        setTransform(ui::AffineTransform::makeScale(kNumberScale, kNumberScale));
        // Each completed step goes back through step, but running is already true, so the begin
        // callbacks are not repeated.
        step(beginBlock_);
    });
}

void RLKCountdownLabel::imageStep() {
    if (images_.empty()) {
        finish();
        return;
    }
    running = true;
    // A name without an image shows no image for its second.
    setImage(ui::Image::namedIfExists(images_.front()));
    animateIn([this] {
        setAlpha(0);
        setTransform(ui::AffineTransform::makeScale(kImageScale, kImageScale));
        if (images_.empty()) return;
        // The shown name is removed from the front; when none remain, the next step calls finish.
        images_.erase(images_.begin());
        step(beginBlock_);
    });
}

void RLKCountdownLabel::endCutShort() {
    // The label left its window (its screen closed) or its step was removed: the run ends where
    // it is, without a report. The shared label outlives every screen, so it lets go of what the
    // caller gave it, and the next countdown (another room's) may run.
    running = false;
    ++generation;
    delegate_.reset();
    beginBlock_ = nullptr;
    successBlock_ = nullptr;
}

void RLKCountdownLabel::finish() {
    // keep holds the label alive while the callbacks run, even if one of them calls resetShared
    // and the slot lets go of it.
    auto keep = sharedSelf<RLKCountdownLabel>();
    // The delegate's countdownSuccess runs before the success block, and each callback is copied
    // first, so one that clears or replaces a callback does not destroy the one running.
    if (auto d = delegate(); d && d->countdownSuccess) {
        auto callback = d->countdownSuccess;
        callback(*this);
    }
    if (successBlock_) {
        Block success = successBlock_;
        success(*this);
    }
    // hidden runs last, so both callbacks still see the label shown and its blocks set.
    hidden();
}

}  // namespace widgets
