#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "models/live/EnterChannelModel.h"
#include "models/live/LiveInfo.h"

namespace ui {
class NavigationController;
class ViewController;
}  // namespace ui

namespace shell {

// Where the shell and the room lists reach into the live room: the room entry module (which
// enters a room for a push or an order-accepted notice), the hand-over to a viewer screen once a
// room has been entered, and the viewer screen. The live room fills these in when it
// loads; the shell calls through them so it does not depend on the room's classes.
//
// Until filled: entering a room or handing over writes a debug line and does nothing else, and
// no screen counts as a viewer screen. Main thread only.
class RoomEntrySeam {
public:
    // Shows `waitingText` on the top screen, then enters the room; with no request it builds
    // one from the record's roomId and taskId.
    using EnterChannel = std::function<void(const live::LiveInfo& info, const std::string& waitingText,
                                            const std::optional<live::EnterChannelModel>& request)>;

    // Pushes the viewer screen of the entered room `info` on `container`, playing `rtmpUrl`
    // (a trial view when `isTrysee`), and joins the room's group.
    using HandOver = std::function<void(const std::shared_ptr<ui::NavigationController>& container,
                                        const std::optional<std::string>& rtmpUrl, bool isTrysee,
                                        const live::LiveInfo& info)>;

    // What the shell needs of a viewer screen: the room it shows.
    struct ViewerScreen {
        std::optional<std::string> roomId;
    };
    // None when `screen` is not a viewer screen.
    using ViewerScreenProbe =
        std::function<std::optional<ViewerScreen>(const std::shared_ptr<ui::ViewController>& screen)>;

    static void setEnterChannel(EnterChannel fn);
    static void setHandOver(HandOver fn);
    static void setViewerScreenProbe(ViewerScreenProbe fn);
    // Tests: all back to unfilled.
    static void reset();

    static void enterChannelWithSecret(const live::LiveInfo& info, const std::string& waitingText,
                                       const std::optional<live::EnterChannelModel>& request = std::nullopt);
    static void handOver(const std::shared_ptr<ui::NavigationController>& container,
                         const std::optional<std::string>& rtmpUrl, bool isTrysee, const live::LiveInfo& info);
    static std::optional<ViewerScreen> viewerScreen(const std::shared_ptr<ui::ViewController>& screen);
};

}  // namespace shell
