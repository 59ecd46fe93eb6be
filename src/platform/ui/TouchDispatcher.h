#pragma once

#include <memory>

#include "ui/Geometry.h"

namespace ui {

class GestureRecognizer;
class Touch;
class View;

// Delivers touches the way the phone platform does: hit testing from the
// window, gesture recognisers first, then the hit view (and through its
// default implementation up the responder chain). The window (and the test
// driver) feed it raw touch phases in window coordinates.
class TouchDispatcher {
public:
    // A finger goes down at `point` (window coordinates) in `window`. The
    // returned touch's view() is null when hit testing found no view.
    static std::shared_ptr<Touch> began(const std::shared_ptr<View>& window, Point point);
    static void moved(const std::shared_ptr<Touch>& touch, Point point);
    static void ended(const std::shared_ptr<Touch>& touch);
    static void cancelled(const std::shared_ptr<Touch>& touch);

    // Toolkit: recogniser state changes that affect delivery.
    static void recognizerDidRecognize(GestureRecognizer& recognizer);
    static void recognizerDidFail(GestureRecognizer& recognizer);

private:
    // Hands a held touchesBegan to the view once no delaying recogniser is
    // still undecided.
    static void releaseHeld(const std::shared_ptr<Touch>& touch);
};

}  // namespace ui
