/*
 * Draws the enter banners and floating hearts of room lines on the overlay, capping how many of
 * each are there at once. Both caps count the overlay's direct subviews of the matching kind at
 * each call. A banner or heart no longer in the overlay therefore stops counting, with no counter
 * kept here.
 */
#include "live/RoomLineEffects.h"

#include <memory>
#include <vector>

#include "foundation/Log.h"
#include "foundation/Random.h"
#include "live/BarrageView.h"
#include "live/LiveMessage.h"
#include "live/TovuLiveAnchorView.h"
#include "widgets/RZHeartFlyView.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace live {

namespace {

// The direct subviews that are a T, bottom-most (oldest) first.
template <class T>
std::vector<std::shared_ptr<ui::View>> subviewsOfKind(const ui::View& parent) {
    std::vector<std::shared_ptr<ui::View>> found;
    for (const auto& v : parent.subviews()) {
        if (v && v->template isKindOf<T>()) found.push_back(v);
    }
    return found;
}

}  // namespace

void RoomLineEffects::install() {
    auto& hooks = TovuLiveAnchorView::hooks();
    hooks.showBarrageView = &RoomLineEffects::showBarrageView;
    hooks.showHeart = &RoomLineEffects::showHeart;
}

void RoomLineEffects::uninstall() {
    auto& hooks = TovuLiveAnchorView::hooks();
    hooks.showBarrageView = {};
    hooks.showHeart = {};
}

void RoomLineEffects::showBarrageView(TovuLiveAnchorView& overlay, const std::string& level, const std::string& name,
                                      const std::optional<std::string>& userId) {
    // The oldest banners go first (they lie lowest), leaving room for the new one.
    const auto banners = subviewsOfKind<BarrageView>(overlay);
    // With kMaxBanners at 10 and 10 banners up, only index 0 goes (0 + 10 <= 10), which leaves 9
    // plus the new one. With fewer than 10, nothing is removed.
    for (std::size_t i = 0; i + kMaxBanners <= banners.size(); ++i) banners[i]->removeFromSuperview();
    LiveMessage entry;
    entry.level = level;
    entry.name = name;
    entry.userId = userId;
    const double width = ui::Screen::main().size().width;
    // Without a chat list the banner sits at y = -25, just above the overlay's top.
    const double listTop = overlay.tableView() ? overlay.tableView()->frame().origin.y : 0;
    std::weak_ptr<TovuLiveAnchorView> weak = overlay.weakSelf<TovuLiveAnchorView>();
    BarrageView::showBarrageView(entry, overlay.sharedSelf<TovuLiveAnchorView>(),
                                 {0, listTop - kBannerHeight, width, kBannerHeight},
                                 [weak](const std::optional<std::string>& id) {
                                     // Held weakly, so a tap after the overlay is gone does
                                     // nothing.
                                     if (auto self = weak.lock()) self->showPersonDetail(id);
                                 });
}

void RoomLineEffects::showHeart(TovuLiveAnchorView& overlay) {
    // Counted before adding, so at most 50 hearts fly at once.
    if (subviewsOfKind<widgets::RZHeartFlyView>(overlay).size() >= kMaxHearts) {
        QV_LOG("heart skipped: the room has enough flying");
        return;
    }
    const ui::Size screen = ui::Screen::main().size();
    auto& random = foundation::Random::shared();
    const double side = static_cast<double>(random.uniform(kHeartMinSide, kHeartMaxSide));
    // For a 375-point-wide screen, the centre's x falls between 275 and 349.
    const double x = static_cast<double>(
        random.uniform(static_cast<std::int64_t>(screen.width) - kHeartMaxInset,
                       static_cast<std::int64_t>(screen.width) - kHeartMinInset));
    auto heart = widgets::RZHeartFlyView::make({0, 0, side, side});
    // Added before it is centred and animated, so the heart is already in the overlay when its
    // animation starts.
    overlay.addSubview(heart);
    heart->setCenter({x, screen.height - kHeartBottomInset});
    heart->animateInView(overlay);
}

}  // namespace live
