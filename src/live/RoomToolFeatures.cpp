/*
 * Installs the overlay's toolbar hooks: the viewer strip, the friends pop-up, the share panel, and
 * the trial's countdown, show and teardown calls. unregisterHooks clears them all again. The strip
 * is built once per overlay and kept as an associated value under kStripKey. A tap on a strip item
 * and a pick in the friends pop-up both end in the overlay's showPersonDetail; a friend pick
 * closes the pop-up first.
 */
#include "live/RoomToolFeatures.h"

#include <memory>
#include <string>

#include "foundation/Log.h"
#include "live/FriendsAlertView.h"
#include "live/LiveRightIconView.h"
#include "live/RoomShare.h"
#include "live/RoomTrial.h"
#include "live/TovuLiveAnchorView.h"
#include "ui/AlertPresenter.h"
#include "shell/ViewFrameChange.h"
#include "ui/Screen.h"

namespace live {

namespace {

constexpr const char* kStripKey = "live.viewerStrip";

// The strip's delegate on the overlay's behalf: a tapped viewer's card (nothing for oneself,
// which the card opening already refuses).
class StripCardOpener : public LiveRightIconViewDelegate {
public:
    explicit StripCardOpener(std::weak_ptr<TovuLiveAnchorView> overlay) : overlay_(std::move(overlay)) {}
    // The overlay is held weakly, so the strip's delegate does not keep the room alive, and a tap
    // after the overlay has gone does nothing.
    void rigthIconCollectionView(LiveRightIconView& /*strip*/, const std::string& userId) override {
        if (auto overlay = overlay_.lock()) overlay->showPersonDetail(userId);
    }

private:
    std::weak_ptr<TovuLiveAnchorView> overlay_;
};

struct StripSlot {
    std::shared_ptr<LiveRightIconView> strip;
    std::shared_ptr<StripCardOpener> opener;
};

void loadViewerStrip(TovuLiveAnchorView& overlay) {
    // A repeat call for the same overlay returns here, so no second strip is added.
    if (overlay.associated<StripSlot>(kStripKey)) return;
    const double width = ui::Screen::main().size().width;
    StripSlot slot;
    // The frame sits at x 190, y 26.5, one item side tall, and as wide as the screen less 190 and
    // the 10-point right inset. For example, a 390-wide screen gives a 190-wide strip.
    slot.strip = LiveRightIconView::make({RoomToolFeatures::kStripX, RoomToolFeatures::kStripY,
                                          width - RoomToolFeatures::kStripX - RoomToolFeatures::kStripRightInset,
                                          LiveRightIconView::kItemSide});
    slot.opener = std::make_shared<StripCardOpener>(overlay.sharedSelf<TovuLiveAnchorView>());
    slot.strip->setRightIconDelegate(slot.opener);
    // The live info is set before loadNewConfig, so the first load already knows the room.
    slot.strip->setLiveInfo(overlay.liveInfo());
    overlay.addSubview(slot.strip);
    slot.strip->loadNewConfig();
    // The slot keeps the opener alongside the strip, so the delegate stays owned for as long as
    // the overlay keeps this value. The value is stored last, after the strip has been added and
    // loaded.
    overlay.setAssociatedValue(kStripKey, slot);
}

void showFriendView(TovuLiveAnchorView& overlay) {
    std::weak_ptr<TovuLiveAnchorView> weak = overlay.sharedSelf<TovuLiveAnchorView>();
    auto alert = FriendsAlertView::make([weak](const std::string& userId) {
        auto self = weak.lock();
        if (!self) return;
        // The friends pop-up is closed before the person card opens.
        self->hiddenAllAlert();
        self->showPersonDetail(userId);
    });
    shell::ViewFrameChange::setSize(*alert, {ui::Screen::main().size().width, FriendsAlertView::kPresentedHeight});
    // The pop-up is shown with a clear backdrop. If showView refuses it, the friends are not
    // loaded.
    if (!overlay.showView(alert, ui::AlertPresenter::Style::ActionSheet, true, ui::AlertPresenter::Backdrop::Clear)) {
        return;
    }
    alert->loadAllFriends();
}

}  // namespace

void RoomToolFeatures::registerHooks() {
    auto& hooks = TovuLiveAnchorView::hooks();
    hooks.loadViewerStrip = loadViewerStrip;
    hooks.showFriendView = showFriendView;
    hooks.showShareView = [](TovuLiveAnchorView& overlay) { RoomShare::showShareView(overlay); };
    hooks.countDownBegin = [](TovuLiveAnchorView& overlay) { RoomTrial::of(overlay)->countDownBegin(); };
    hooks.roomShown = [](TovuLiveAnchorView& overlay) { RoomTrial::roomShown(overlay); };
    hooks.roomTornDown = [](TovuLiveAnchorView& overlay) { RoomTrial::roomTornDown(overlay); };
}

// Sets each hook that registerHooks filled back to null.
void RoomToolFeatures::unregisterHooks() {
    auto& hooks = TovuLiveAnchorView::hooks();
    hooks.loadViewerStrip = nullptr;
    hooks.showFriendView = nullptr;
    hooks.showShareView = nullptr;
    hooks.countDownBegin = nullptr;
    hooks.roomShown = nullptr;
    hooks.roomTornDown = nullptr;
}

}  // namespace live
