#pragma once

#include <string>

namespace live {

class TovuLiveAnchorView;

// Sharing a room (the toolbar's share button): the share panel (shell::SharePanel) with one
// entry per installed social app, and on a choice the room's share content from the server
// posted to that target through the social kit.
//
// The panel is presented from the owning screen as a bottom sheet that only a tap on its
// dimmed background closes: it is not the room's dialog slot and a choice leaves it open. The
// content request names no room ("gcType" 1 and the signed-in user): the server decides what
// is shared. Its picture is fetched off the main loop (shell::ShareImage) and the post follows
// when that ends, with or without a picture.
//
// Main thread only.
class RoomShare {
public:
    RoomShare() = delete;

    static constexpr long long kRoomShareKind = 1;

    // Shows the panel from the overlay's screen; with no app installed the screen toasts
    // shell::SharePanel::kNoAppText instead.
    static void showShareView(TovuLiveAnchorView& overlay);
    // Fetches the content and posts it to `shareType` (a target of shell::SharePanel::kEntries).
    static void shareActionWithType(TovuLiveAnchorView& overlay, const std::string& shareType);
};

}  // namespace live
