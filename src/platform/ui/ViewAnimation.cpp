/*
 * Turns property changes made inside animation blocks into layer animations. Each block pushes a
 * Context onto a shared stack, runs its changes and pops the context again. While it runs, the
 * toolkit reports each layer property change to viewPropertyChanged, which reads the top context
 * and adds a basic or spring animation from the old value to the new model value. All animations
 * of one block share a Group that counts them and runs the block's completion once the block has
 * returned and the last one has stopped. performWithoutAnimation and addKeyframe push contexts of
 * their own, so the innermost one governs; a block that starts nothing completes on the next
 * run-loop turn.
 */
#include "ui/ViewAnimation.h"

#include <optional>
#include <string>
#include <vector>

#include "foundation/RunLoop.h"
#include "ui/AnimationEngine.h"
#include "ui/BasicAnimation.h"
#include "ui/Layer.h"
#include "ui/SpringAnimation.h"
#include "ui/TransitionAnimation.h"
#include "ui/View.h"

namespace ui {

namespace {

// One block's completion: runs once every animation it started has stopped
// and the block itself has returned.
struct Group {
    // Animations started by the block whose did-stop has not fired yet; viewPropertyChanged raises
    // it and ended lowers it.
    int pending = 0;
    // ANDed with every stop's flag, so one animation cut short makes the whole completion report
    // false.
    bool allFinished = true;
    // Set only after the block has returned, so an animation that stops while the block still runs
    // cannot fire the completion before later changes add more.
    bool closed = false;
    ViewAnimation::Completion completion;

    void ended(bool finished) {
        --pending;
        allFinished = allFinished && finished;
        fireIfDone();
    }
    void fireIfDone() {
        if (!closed || pending > 0) return;
        // Moving the completion out and clearing the field before calling means a re-entry from
        // inside the callback finds nothing to run, so it fires at most once.
        auto fn = std::move(completion);
        completion = nullptr;
        if (fn) fn(allFinished);
    }
};

// One level of the block stack, holding the settings the next property change is animated with.
// relativeStart and relativeDuration are a key-frame slice as fractions of duration. group is
// copied into nested key-frame levels, so their animations count toward the same completion.
struct Context {
    bool disabled = false;
    double duration = 0;
    double delay = 0;
    unsigned options = 0;
    TimingFunction timing;
    std::optional<std::pair<double, double>> spring;  // damping, velocity
    double relativeStart = 0;
    double relativeDuration = 1;
    bool keyframes = false;
    std::shared_ptr<Group> group;
};

// A function-local static, so the stack is created on first use and shared by every block; nested
// calls push on top and only the top entry is read.
std::vector<Context>& contexts() {
    static std::vector<Context> stack;
    return stack;
}

bool& enabledFlag() {
    static bool enabled = true;
    return enabled;
}

// Any other key path changes at once, even inside a block.
bool isViewAnimatable(const std::string& keyPath) {
    return keyPath == "bounds" || keyPath == "position" || keyPath == "transform" || keyPath == "opacity" ||
           keyPath == "backgroundColor";
}

// Keeps overlapping blocks on one property as separate animations. If "opacity" is taken it tries
// "opacity-2", then "opacity-3", and so on.
std::string freeKey(const Layer& layer, const std::string& keyPath) {
    if (!layer.animationForKey(keyPath)) return keyPath;
    for (int n = 2;; ++n) {
        std::string k = keyPath + "-" + std::to_string(n);
        if (!layer.animationForKey(k)) return k;
    }
}

// Posting instead of calling means callers always get the completion asynchronously, with finished
// = true; an empty completion is not posted.
void completeNextTurn(ViewAnimation::Completion completion) {
    if (!completion) return;
    foundation::RunLoop::main().post([completion = std::move(completion)] { completion(true); });
}

void runBlock(Context ctx, const ViewAnimation::Changes& changes, ViewAnimation::Completion completion) {
    // Routing through performWithoutAnimation also stops an enclosing block from animating these
    // changes.
    if (ctx.duration <= 0 || !enabledFlag()) {
        ViewAnimation::performWithoutAnimation(changes);
        completeNextTurn(std::move(completion));
        return;
    }
    auto group = std::make_shared<Group>();
    group->completion = std::move(completion);
    ctx.group = group;
    contexts().push_back(ctx);
    // The recorded depth lets the pop below remove this level together with anything the block
    // pushed and left behind.
    const size_t depth = contexts().size();
    if (changes) changes();
    // A reset from inside the block may have emptied the stack already.
    if (contexts().size() >= depth) contexts().resize(depth - 1);
    group->closed = true;
    // With no animation started, nothing would ever call ended, so the completion is posted from
    // here; otherwise fireIfDone runs it on the last did-stop.
    if (group->pending == 0) {
        auto fn = std::move(group->completion);
        group->completion = nullptr;
        completeNextTurn(std::move(fn));
    }
}

// The context of a block started with these arguments; the curve comes from the options.
Context blockContext(double duration, double delay, unsigned options) {
    Context ctx;
    ctx.duration = duration;
    ctx.delay = delay;
    ctx.options = options;
    ctx.timing = ViewAnimation::timingForOptions(options);
    return ctx;
}

}  // namespace

// The curve comes from bits 16–19 of options: 1 gives easeIn, 2 easeOut, 3 linear and 7
// (CurveKeyboard) a fixed control-point curve; 0 and every other value give easeInEaseOut.
// Example: CurveLinear | Repeat = (3 << 16) | 8, which shifts and masks to 3, so the curve is
// linear.
TimingFunction ViewAnimation::timingForOptions(unsigned options) {
    switch ((options >> 16) & 0xF) {
        case 1: return TimingFunction::easeIn();
        case 2: return TimingFunction::easeOut();
        case 3: return TimingFunction::linear();
        case 7: return TimingFunction::controlPoints(0.38, 0.7, 0.125, 1.0);
        default: return TimingFunction::easeInEaseOut();
    }
}

void ViewAnimation::animate(double duration, Changes changes, Completion completion) {
    animate(duration, 0, 0, std::move(changes), std::move(completion));
}

void ViewAnimation::animate(double duration, double delay, unsigned options, Changes changes,
                            Completion completion) {
    runBlock(blockContext(duration, delay, options), changes, std::move(completion));
}

void ViewAnimation::animateWithSpring(double duration, double delay, double damping, double velocity,
                                      unsigned options, Changes changes, Completion completion) {
    Context ctx = blockContext(duration, delay, options);
    // The pair makes viewPropertyChanged build a SpringAnimation instead of a BasicAnimation.
    ctx.spring = std::make_pair(damping, velocity);
    runBlock(ctx, changes, std::move(completion));
}

void ViewAnimation::animateKeyframes(double duration, double delay, unsigned options, Changes keyframes,
                                     Completion completion) {
    Context ctx = blockContext(duration, delay, options);
    // Key-frame blocks pace linearly whatever the curve bits say, and every slice inherits that
    // curve.
    ctx.timing = TimingFunction::linear();
    ctx.keyframes = true;
    runBlock(ctx, keyframes, std::move(completion));
}

void ViewAnimation::addKeyframe(double relativeStart, double relativeDuration, Changes changes) {
    auto& stack = contexts();
    if (stack.empty() || !stack.back().keyframes) {
        // Outside a key-frame block the changes simply apply.
        if (changes) changes();
        return;
    }
    Context ctx = stack.back();
    ctx.relativeStart = relativeStart;
    ctx.relativeDuration = relativeDuration;
    stack.push_back(ctx);
    const size_t depth = stack.size();
    if (changes) changes();
    if (contexts().size() >= depth) contexts().resize(depth - 1);
}

void ViewAnimation::transition(const std::shared_ptr<View>& view, double duration, unsigned options,
                               Changes changes, Completion completion) {
    // The changes are applied first and without per-property animations, so the whole-view
    // transition is the only animation added.
    performWithoutAnimation(changes);
    if (!view || !view->window() || duration <= 0 || !enabledFlag()) {
        completeNextTurn(std::move(completion));
        return;
    }
    std::string type = "fade";
    // The kind comes from bits 20–23: flips from left, right, top or bottom give "flip", curl up
    // and down give "curl", and cross-dissolve, none and other values stay "fade".
    switch ((options >> 20) & 0xF) {
        case 1: case 2: case 6: case 7: type = "flip"; break;
        case 3: case 4: type = "curl"; break;
        default: break;
    }
    auto anim = TransitionAnimation::make(type);
    anim->setDuration(duration);
    anim->setTimingFunction(timingForOptions(options));
    auto group = std::make_shared<Group>();
    group->completion = std::move(completion);
    // The group starts already closed with its one animation counted, so that animation's did-stop
    // alone fires the completion with its own finished flag.
    group->pending = 1;
    group->closed = true;
    anim->setDidStop([group](bool finished) { group->ended(finished); });
    view->layer()->addAnimation(anim, "transition");
}

void ViewAnimation::performWithoutAnimation(const Changes& changes) {
    Context ctx;
    // While this level is on top, viewPropertyChanged returns at once and isInAnimationBlock
    // reports false, even inside an animate block.
    ctx.disabled = true;
    contexts().push_back(ctx);
    const size_t depth = contexts().size();
    if (changes) changes();
    if (contexts().size() >= depth) contexts().resize(depth - 1);
}

void ViewAnimation::setAnimationsEnabled(bool enabled) { enabledFlag() = enabled; }
bool ViewAnimation::areAnimationsEnabled() { return enabledFlag(); }

bool ViewAnimation::isInAnimationBlock() {
    return !contexts().empty() && !contexts().back().disabled;
}

void ViewAnimation::reset() {
    // This can empty the stack while blocks are still running, which is why every pop first checks
    // the stack size.
    contexts().clear();
    enabledFlag() = true;
}

void ViewAnimation::viewPropertyChanged(View& view, Layer& layer, const std::string& keyPath,
                                        const AnimationValue& oldValue) {
    auto& stack = contexts();
    // Nothing animates with no open block, with a performWithoutAnimation level on top, or with
    // the global switch off.
    if (stack.empty() || stack.back().disabled || !enabledFlag()) return;
    if (!isViewAnimatable(keyPath) || !view.window()) return;
    const Context& ctx = stack.back();
    // A zero-length slice changes without animating. Example: relativeDuration 0 in a 1 s
    // key-frame block gives 1 × 0 = 0.
    if (ctx.duration * ctx.relativeDuration <= 0) return;
    const double now = AnimationEngine::shared().now();
    // The model already holds the new value when this is called, so it becomes the to-value.
    const AnimationValue model = layer.valueForKeyPath(keyPath);

    AnimationValue from = oldValue;
    if (ctx.options & BeginFromCurrentState) {
        // Start where the screen is: the newest running animation's value.
        for (const auto& rec : layer.animations()) {
            if (auto v = rec.animation->valueAt(keyPath, now - rec.beginTime, oldValue)) from = *v;
        }
    }

    std::shared_ptr<BasicAnimation> anim;
    if (ctx.spring) {
        auto spring = SpringAnimation::make(keyPath);
        spring->setDampingRatio(ctx.spring->first);
        spring->setInitialVelocity(ctx.spring->second);
        anim = spring;
    } else {
        anim = BasicAnimation::make(keyPath);
    }
    anim->setFromValue(from);
    anim->setToValue(model);
    anim->setDuration(ctx.duration * ctx.relativeDuration);
    anim->setTimingFunction(ctx.timing);
    // Example: delay 0.2 with a key frame starting at 0.5 of a 2 s block gives 0.2 + 1.0 = 1.2 s.
    // The backwards fill shows the from-value until then, instead of the new model value.
    const double offset = ctx.delay + ctx.relativeStart * ctx.duration;
    if (offset > 0) {
        anim->setBeginTime(now + offset);
        anim->setFillMode(Animation::FillMode::Backwards);
    }
    // With an infinite repeat count, the animation does not end on its own.
    if (ctx.options & Repeat) anim->setRepeatCount(Animation::kInfinity);
    if (ctx.options & Autoreverse) anim->setAutoreverses(true);
    auto group = ctx.group;
    // The counted group is captured by the did-stop callback, which keeps it alive after the block
    // and its context are gone.
    ++group->pending;
    anim->setDidStop([group](bool finished) { group->ended(finished); });
    layer.addAnimation(anim, freeKey(layer, keyPath));
}

}  // namespace ui
