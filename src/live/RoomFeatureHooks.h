#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "models/live/ProductGift.h"
#include "models/shell/SystemContent.h"

namespace ui {
class TextField;
}

namespace live {

class TovuLiveAnchorView;

// The room features that hang from the overlay and are built beside it: sending room lines,
// hearts and enter banners, the viewer strip, friends, share, tasks, gifts and received gifts.
// The overlay calls each through here; a hook left empty does nothing (the overlay still
// records the call when recording is on, see TovuLiveAnchorView::setRecordsHooks). A feature
// fills its hook in the app's registration function, with the overlay as its context.
struct RoomFeatureHooks {
    using Plain = std::function<void(TovuLiveAnchorView& overlay)>;

    // A room line of `type` with `text` to the room's group (its sender's own row included).
    std::function<void(TovuLiveAnchorView& overlay, const std::string& text, std::int64_t type)> sendIMMessage;
    // The chat input's return key.
    std::function<void(TovuLiveAnchorView& overlay, ui::TextField& input)> sendChatText;
    Plain showHeart;
    // An enter banner: the level as a number text, the name and the entering user's id (a tap
    // on the banner opens that user's card).
    std::function<void(TovuLiveAnchorView& overlay, const std::string& level, const std::string& name,
                       const std::optional<std::string>& userId)>
        showBarrageView;
    // The viewer strip got the room and reloads.
    Plain loadViewerStrip;
    Plain showFriendView;
    Plain showShareView;
    Plain showTaskView;
    Plain showTaskList;
    Plain showReceivedGiftsAlert;
    std::function<void(TovuLiveAnchorView& overlay, const std::vector<ProductGift>& gifts)> showGiftView;
    // A gift notice's content, for the gift animations.
    std::function<void(TovuLiveAnchorView& overlay, const shell::SystemContent& content)> sendGift;
    // A task notice's content.
    std::function<void(TovuLiveAnchorView& overlay, const shell::SystemContent& content)> showTaskNoti;
    // The trial countdown starts (the viewer screen's first playing event of a trial).
    Plain countDownBegin;
    // The overlay came into a window: the room shows (again, after a screen covered it).
    Plain roomShown;
    // The overlay's teardown: a feature ends what it runs for this room.
    Plain roomTornDown;
};

}  // namespace live
