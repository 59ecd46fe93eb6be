#pragma once

#include <string>

#include "ui/AnimationValue.h"
#include "ui/Geometry.h"

namespace ui {

class Layer;

// What a layer asks of the object it backs (a view): the action for a
// property change, and notice of size changes and redraw requests.
class LayerDelegate {
public:
    virtual ~LayerDelegate() = default;
    // Decides what happens when `keyPath` of `layer` changed from `oldValue`
    // (the layer already holds the new value): add an animation, or nothing.
    // A delegate fully owns the decision: no implicit animation follows.
    virtual void runActionForLayer(Layer& layer, const std::string& keyPath,
                                   const AnimationValue& oldValue) = 0;
    virtual void layerBoundsSizeDidChange(Layer& layer, Size oldSize) = 0;
    virtual void layerNeedsDisplay(Layer& layer) = 0;
};

}  // namespace ui
