#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/TimingFunction.h"

namespace ui {

// Groups layer changes, like the platform's layer transactions. Between
// begin() and commit() a transaction sets the duration and timing of the
// implicit animations of stand-alone layers, can switch those off
// (setDisableActions), and can carry a completion that runs (on a later turn)
// once every animation added to any layer after setCompletionBlock, inside
// the transaction, has stopped, or right after the commit when there was none.
// Nested transactions inherit what they do not set. Changes outside any
// explicit transaction belong to an implicit one that ends with the turn.
// Main thread only.
class Transaction {
public:
    // Tracks one completion block. Toolkit internal: layers count their
    // animations in and out.
    struct Completion {
        int pending = 0;
        bool committed = false;
        std::function<void()> fn;
        void animationEnded();
        void fireIfDone();
    };

    static void begin();
    static void commit();

    static double animationDuration();  // 0.25 unless set
    static void setAnimationDuration(double seconds);
    static std::optional<TimingFunction> animationTimingFunction();
    static void setAnimationTimingFunction(std::optional<TimingFunction> timing);
    static bool disableActions();
    static void setDisableActions(bool disabled);
    static void setCompletionBlock(std::function<void()> fn);

    // Completions that an animation added now must report to.
    static std::vector<std::shared_ptr<Completion>> activeCompletions();
    // Number of open explicit transactions.
    static int depth();
    // Tests: drops every open transaction.
    static void reset();
};

}  // namespace ui
