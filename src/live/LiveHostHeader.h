#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "api/ApiTypes.h"
#include "foundation/Object.h"
#include "live/PendingRequest.h"
#include "models/live/LiveInfo.h"
#include "models/live/RoomSetInfo.h"
#include "models/shell/UserBaseInfo.h"

namespace foundation {
class Timer;
}

namespace ui {
class AlertPresenter;
}

namespace live {

class RoomSettingsDialog;
class TovuLiveAnchorView;

// The host header at the top of the room overlay: the host's round avatar, name and viewer
// count, the follow button (viewer) or settings button (host) and the charm entry. Its views
// are the overlay's layout outlets; this class styles, fills, refreshes and sizes them and runs
// their actions, with the overlay as its context (held weakly; the overlay owns the header).
//
// The count shows the room record's viewer count until the first refresh, then, every
// kRefreshInterval seconds (a default-mode timer, so refreshes wait while the user drags), the
// room's IM group member count; a failed count keeps the last one. The header is sized to its
// texts: min(max(count width + 10, name width), kMaxTextWidth) + kAvatarWidth + the follow
// button's allowance (kCareButtonWidth, 0 once the host is followed; then the button is gone
// for good).
//
// The host's settings: saved settings are offered again without a request; otherwise they are
// fetched first (fetched settings are not kept). A failed save keeps the dialog open; a save
// closes only its own dialog, so a task notice that took the slot meanwhile stays.
//
// Main thread only.
class LiveHostHeader : public foundation::Object {
public:
    static constexpr double kCareButtonWidth = 45;
    static constexpr double kAvatarWidth = 45;
    static constexpr double kMaxTextWidth = 80;
    static constexpr double kCountPadding = 10;
    static constexpr double kCountFontSize = 11;
    static constexpr double kNameFontSize = 12;
    static constexpr double kFollowedWidth = 110;
    static constexpr double kResizeDuration = 0.5;
    static constexpr double kRefreshInterval = 5.0;
    static constexpr double kCornerRadius = 3;
    static constexpr double kCharmBackgroundAlpha = 0.4;
    static constexpr const char* kFollowTitle = "关注";
    static constexpr const char* kSettingsTitle = "设置";
    static constexpr const char* kCharmTitle = "魅力榜";
    static constexpr const char* kFollowedToast = "成功关注主播";
    static constexpr const char* kSettingsSaved = "设置成功";
    static constexpr const char* kCountSuffix = "人";
    static constexpr std::int64_t kFollowAction = 1;

    static std::shared_ptr<LiveHostHeader> make(std::weak_ptr<TovuLiveAnchorView> overlay);
    explicit LiveHostHeader(std::weak_ptr<TovuLiveAnchorView> overlay);

    // Width of the header for a count text and a name, with `careWidth` for the follow button.
    static double widthFor(const std::string& countText, const std::string& name, double careWidth);

    // Styles the header's views (once, at the overlay's build).
    void build();
    // Titles the header button for the role.
    void setRole(std::int64_t role);
    // Fills the header for the room, starts the refresh and, for a viewer, checks whether the
    // host is followed.
    void fill(const LiveInfo& room, std::int64_t role);

    // One refresh of the count and the width.
    void updateNum();
    // The header button: follow (viewer) or the room settings (host).
    void careButtonAction();
    // The charm entry: the host's charm rank, pushed on the owning screen's navigation.
    void charmRankAction();
    // The avatar tap: the host's card.
    void clickHeadImageView();

    // Stops the refresh (teardown).
    void stop();

    const std::shared_ptr<foundation::Timer>& timer() const { return timer_; }
    double careButtonWidth() const { return careButtonWidth_; }
    const std::optional<RoomSetInfo>& roomSetInfo() const { return roomSetInfo_; }

protected:
    void teardown() override;

private:
    void resize();
    void removeFollowButton();
    void onHostRecord(const api::Task& task, const std::optional<shell::UserBaseInfo>& record);
    void onFollowed(const api::Task& task, std::int64_t status);
    void onFollowFailed(const std::optional<std::string>& msg);
    void openSettings();
    std::shared_ptr<ui::AlertPresenter> presentSettings(const std::shared_ptr<RoomSettingsDialog>& dialog,
                                                        const std::optional<RoomSetInfo>& info);
    // Nothing while the dialog's earlier save (`saving`) is still out.
    void saveSettings(const RoomSetInfo& edited, const std::weak_ptr<ui::AlertPresenter>& shownIn,
                      const PendingRequest& saving);

    std::weak_ptr<TovuLiveAnchorView> overlay_;
    std::shared_ptr<foundation::Timer> timer_;
    double careButtonWidth_ = kCareButtonWidth;
    std::optional<RoomSetInfo> roomSetInfo_;
    std::int64_t role_ = 1;
    bool tapAdded_ = false;
};

}  // namespace live
