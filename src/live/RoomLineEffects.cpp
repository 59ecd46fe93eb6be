#include "live/RoomLineEffects.h"

#include <algorithm>
#include <memory>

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

template <class T>
std::size_t countSubviews(const ui::View& parent) {
    return static_cast<std::size_t>(std::count_if(parent.subviews().begin(), parent.subviews().end(),
                                                   [](const auto& v) { return v && v->template isKindOf<T>(); }));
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
    // The oldest banners go first (they lie lowest).
    while (countSubviews<BarrageView>(overlay) >= kMaxBanners) {
        const auto& subviews = overlay.subviews();
        auto oldest = std::find_if(subviews.begin(), subviews.end(),
                                   [](const auto& v) { return v && v->template isKindOf<BarrageView>(); });
        if (oldest == subviews.end()) break;
        auto banner = *oldest;
        banner->removeFromSuperview();
    }
    LiveMessage entry;
    entry.level = level;
    entry.name = name;
    entry.userId = userId;
    const double width = ui::Screen::main().size().width;
    const double listTop = overlay.tableView() ? overlay.tableView()->frame().origin.y : 0;
    std::weak_ptr<TovuLiveAnchorView> weak = overlay.weakSelf<TovuLiveAnchorView>();
    BarrageView::showBarrageView(entry, overlay.sharedSelf<TovuLiveAnchorView>(),
                                 {0, listTop - kBannerHeight, width, kBannerHeight},
                                 [weak](const std::optional<std::string>& id) {
                                     if (auto self = weak.lock()) self->showPersonDetail(id);
                                 });
}

void RoomLineEffects::showHeart(TovuLiveAnchorView& overlay) {
    if (countSubviews<widgets::RZHeartFlyView>(overlay) >= kMaxHearts) {
        QV_LOG("heart skipped: the room has enough flying");
        return;
    }
    const ui::Size screen = ui::Screen::main().size();
    auto& random = foundation::Random::shared();
    const double side = static_cast<double>(random.uniform(kHeartMinSide, kHeartMaxSide));
    const double x = static_cast<double>(
        random.uniform(static_cast<std::int64_t>(screen.width) - kHeartMaxInset,
                       static_cast<std::int64_t>(screen.width) - kHeartMinInset));
    auto heart = widgets::RZHeartFlyView::make({0, 0, side, side});
    overlay.addSubview(heart);
    heart->setCenter({x, screen.height - kHeartBottomInset});
    heart->animateInView(overlay);
}

}  // namespace live
