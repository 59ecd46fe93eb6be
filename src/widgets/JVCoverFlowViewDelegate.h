#pragma once

#include <functional>

namespace widgets {

class JVCoverFlowView;

// Told when another item comes to the middle of a cover flow and when an item is chosen by a
// long press. The cover flow holds its delegate weakly; an empty callback is not called.
class JVCoverFlowViewDelegate {
public:
    virtual ~JVCoverFlowViewDelegate() = default;

    std::function<void(JVCoverFlowView& view, long index)> didScrollPageItemToIndex;
    std::function<void(JVCoverFlowView& view, long index)> didSelectPageItemAtIndex;
};

}  // namespace widgets
