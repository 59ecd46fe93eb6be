#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace live {

class TovuLiveAnchorView;

// What room lines show over the stream besides rows: the enter banner of a user who came in and
// the floating heart of a like. Fills the overlay's showBarrageView and showHeart hooks
// (install, from the app's registration).
//
// Both are capped, so that a storm of lines keeps the overlay's live views bounded: at most
// kMaxBanners banners exist at once (a new one removes the oldest first, whose fades then end
// without effect) and at most kMaxHearts hearts fly (a heart asked for beyond that is skipped).
// The hearts' sizes and places come from the process-wide seedable random source. Main thread
// only.
class RoomLineEffects {
public:
    RoomLineEffects() = delete;

    static constexpr std::size_t kMaxBanners = 10;
    static constexpr std::size_t kMaxHearts = 50;
    static constexpr double kBannerHeight = 25;
    // A heart is 20 to 29 points square, centred 15 points above the bottom at 100 to 26 points
    // left of the right edge.
    static constexpr int kHeartMinSide = 20;
    static constexpr int kHeartMaxSide = 29;
    static constexpr int kHeartMinInset = 26;
    static constexpr int kHeartMaxInset = 100;
    static constexpr double kHeartBottomInset = 15;

    static void install();
    static void uninstall();

    // A full-width banner just above the chat list for the user of `userId`; a tap on it opens
    // that user's card (nothing for the signed-in user's own).
    static void showBarrageView(TovuLiveAnchorView& overlay, const std::string& level, const std::string& name,
                                const std::optional<std::string>& userId);
    static void showHeart(TovuLiveAnchorView& overlay);
};

}  // namespace live
