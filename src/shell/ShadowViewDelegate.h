#pragma once

namespace shell {

class ShadowView;

// Hears taps on the publish menu's pictures.
class ShadowViewDelegate {
public:
    virtual ~ShadowViewDelegate() = default;
    // The picture with `imageTag` was tapped; the menu closes right after. Optional: the default
    // does nothing.
    virtual void shadowViewImageTap(ShadowView& view, long imageTag) {
        (void)view;
        (void)imageTag;
    }
};

}  // namespace shell
