#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "shell/ShareAlertView.h"

namespace shell {
struct ShareInfo;
}

namespace ui {
class Image;
class ViewController;
}  // namespace ui

namespace live {

class TovuLiveAnchorView;

// Sharing a room (the toolbar's share button): the share panel with one entry per installed
// social app, and on a choice the room's share content from the server posted to that target
// through the social kit.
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

    struct Entry {
        const char* title;
        const char* image;
        const char* target;
    };
    // Every entry, in panel order; the two WeChat ones share one installed check.
    static constexpr std::array<Entry, 4> kEntries{{
        {"微信好友", "invite_weixin", "wxsession"},
        {"朋友圈", "invitePYQ", "wxtimeline"},
        {"QQ", "invite_qq", "qq"},
        {"微博", "invite_weibo", "sina"},
    }};
    static constexpr const char* kHeading = "分享至";
    static constexpr const char* kNoAppText = "没有安装社交平台,请安装后重试";
    static constexpr const char* kSharedLog = "分享成功！";
    static constexpr long long kRoomShareKind = 1;

    // The entries whose app is installed, in panel order.
    static std::vector<Entry> installedEntries();

    // The share panel ("分享至") with the installed entries, whose taps go to `click`; none when
    // no app is installed. Callers present it as a bottom sheet closed by a background tap.
    static std::shared_ptr<shell::ShareAlertView> sharePanel(shell::ShareAlertView::ShareClick click);

    // Shows the panel from the overlay's screen; with no app installed the screen toasts
    // kNoAppText instead.
    static void showShareView(TovuLiveAnchorView& overlay);
    // Fetches the content and posts it to `shareType` (a target of kEntries).
    static void shareActionWithType(TovuLiveAnchorView& overlay, const std::string& shareType);

    // The post of every share panel (the room's and the task hall's): the content's picture is
    // fetched off the main loop (shell::ShareImage), then `content` is posted to `target` (a
    // target of kEntries) over `screen`, with the picture or, when none can be had, without
    // one. A screen gone by then posts nothing.
    static void postWithPicture(const std::string& target, const shell::ShareInfo& content,
                                std::weak_ptr<ui::ViewController> screen);
    // The post itself: the target's title and link (WeChat friends, Moments, QQ) or Weibo's
    // text and picture in the kit's share data, then the content's text and the picture posted
    // to the target, with the link as a web resource for every target but Moments.
    static void post(const std::string& target, const shell::ShareInfo& content, std::shared_ptr<ui::Image> image,
                     const std::shared_ptr<ui::ViewController>& screen);
};

}  // namespace live
