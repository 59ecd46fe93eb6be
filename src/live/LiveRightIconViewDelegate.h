#pragma once

#include <string>

namespace live {

class LiveRightIconView;

// Told when a viewer of the room's viewer strip is tapped.
class LiveRightIconViewDelegate {
public:
    virtual ~LiveRightIconViewDelegate() = default;
    virtual void rigthIconCollectionView(LiveRightIconView& strip, const std::string& userId) {
        (void)strip;
        (void)userId;
    }
};

}  // namespace live
