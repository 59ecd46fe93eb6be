#pragma once

#include <functional>
#include <memory>

#include "ui/TimingFunction.h"

namespace ui {

class AnimationValue;
class Layer;
class View;

// Block animations of views: the changes made inside the block take effect at
// once in the model, and each change of an animatable property (frame,
// bounds, center, transform, alpha, backgroundColor; constraint changes
// followed by layoutIfNeeded reach these too) of a view that is in a window
// adds a layer animation from the old to the new value.
//
// Completion(finished):
//  - true once every animation of the block has run its time;
//  - false when any of them was cut short (removed, or its view left the
//    window); it then runs once the last one has stopped;
//  - a block that animated nothing (zero duration, animations disabled, no
//    view in a window, nothing changed) completes on the next turn with true;
//  - overlapping blocks on one property keep separate animations and
//    completions; each completes at its own time with true and the later
//    block's value stands.
// Everything runs on the main run loop's clock.
class ViewAnimation {
public:
    enum Options : unsigned {
        LayoutSubviews = 1u << 0,
        AllowUserInteraction = 1u << 1,
        BeginFromCurrentState = 1u << 2,
        Repeat = 1u << 3,
        Autoreverse = 1u << 4,
        OverrideInheritedDuration = 1u << 5,
        OverrideInheritedCurve = 1u << 6,
        AllowAnimatedContent = 1u << 7,
        ShowHideTransitionViews = 1u << 8,
        CurveEaseInOut = 0u << 16,
        CurveEaseIn = 1u << 16,
        CurveEaseOut = 2u << 16,
        CurveLinear = 3u << 16,
        // The keyboard's own curve (value 7 in the curve bits).
        CurveKeyboard = 7u << 16,
        TransitionNone = 0u << 20,
        TransitionFlipFromLeft = 1u << 20,
        TransitionFlipFromRight = 2u << 20,
        TransitionCurlUp = 3u << 20,
        TransitionCurlDown = 4u << 20,
        TransitionCrossDissolve = 5u << 20,
        TransitionFlipFromTop = 6u << 20,
        TransitionFlipFromBottom = 7u << 20,
    };

    using Changes = std::function<void()>;
    using Completion = std::function<void(bool finished)>;

    static void animate(double duration, Changes changes, Completion completion = {});
    static void animate(double duration, double delay, unsigned options, Changes changes,
                        Completion completion = {});
    // Spring pacing: damping ratio (1 = no overshoot) and initial velocity in
    // whole distances per second.
    static void animateWithSpring(double duration, double delay, double damping, double velocity,
                                  unsigned options, Changes changes, Completion completion = {});
    // Key-frames: inside `keyframes`, addKeyframe(relativeStart,
    // relativeDuration, changes) schedules changes on a part of the duration
    // (both relative, 0...1).
    static void animateKeyframes(double duration, double delay, unsigned options, Changes keyframes,
                                 Completion completion = {});
    static void addKeyframe(double relativeStart, double relativeDuration, Changes changes);
    // Runs `changes` without per-property animations and, for a view in a
    // window, records one whole-view transition ("fade" for cross-dissolve,
    // "flip" and "curl" for the others) under the key "transition".
    static void transition(const std::shared_ptr<View>& view, double duration, unsigned options,
                           Changes changes, Completion completion = {});
    static void performWithoutAnimation(const Changes& changes);

    // The global switch: while off, blocks apply their changes without
    // animating and complete on the next turn with true.
    static void setAnimationsEnabled(bool enabled);
    static bool areAnimationsEnabled();
    // True while an animation block's changes run.
    static bool isInAnimationBlock();

    static TimingFunction timingForOptions(unsigned options);
    // Tests: ends open blocks and switches animations back on.
    static void reset();

    // Toolkit: a view's layer property changed.
    static void viewPropertyChanged(View& view, Layer& layer, const std::string& keyPath,
                                    const AnimationValue& oldValue);
};

}  // namespace ui
