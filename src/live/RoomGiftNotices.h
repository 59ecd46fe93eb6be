#pragma once

namespace shell {
struct SystemContent;
}

namespace live {

class TovuLiveAnchorView;

// What a gift notice of a room does: every gift but kBannerOnlyGiftId plays full screen
// (FullScreenGifView), and every notice is one step of its sender's and gift's banner, counted
// in the overlay's giftDictionary and shown by the overlay's AnimOperationManager. The
// dictionary entry of a key goes when the banner that counted it ends.
class RoomGiftNotices {
public:
    // The one gift that shows a banner only.
    static constexpr const char* kBannerOnlyGiftId = "7aea734214f84b67bf30478ee09a2789";

    // Fills the overlay's sendGift hook with sendGift (the app's registration).
    static void install();
    static void sendGift(TovuLiveAnchorView& overlay, const shell::SystemContent& content);
};

}  // namespace live
