#pragma once

namespace ui {
class View;
}

namespace live {

class TovuLiveAnchorView;

// What the room overlay tells the screen that owns it. Every operation is optional: the
// defaults do nothing, so a screen overrides only what it handles.
class TovuLiveAnchorViewDelegate {
public:
    virtual ~TovuLiveAnchorViewDelegate() = default;

    // The user confirmed leaving the room; `isShut` is true when an in-room task is unfinished.
    virtual void closeAction(TovuLiveAnchorView& overlay, bool isShut) {
        (void)overlay;
        (void)isShut;
    }
    // A toolbar button that the screen handles (the host's camera switch).
    virtual void toolBarClick(ui::View& toolBar, unsigned type) {
        (void)toolBar;
        (void)type;
    }
    // The trial ticket was bought: playback goes on.
    virtual void resumeLive() {}
    // The trial ended: playback stops.
    virtual void pauseLive() {}
};

}  // namespace live
