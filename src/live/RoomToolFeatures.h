#pragma once

namespace live {

// Fills the room overlay's hooks for its toolbar's own features: the viewer strip in the
// header, the host's friends pop-up, the share panel and the trial (its countdown, the room
// showing again and its end at the overlay's teardown). Called from the app's registration function; unregisterHooks
// empties those hooks again (tests).
class RoomToolFeatures {
public:
    RoomToolFeatures() = delete;

    // Where the strip lies in the overlay: right of the host header, level with it.
    static constexpr double kStripX = 190;
    static constexpr double kStripY = 26.5;
    static constexpr double kStripRightInset = 10;

    static void registerHooks();
    static void unregisterHooks();
};

}  // namespace live
