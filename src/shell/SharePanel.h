#pragma once

// SharePanel: what every share of the app goes through (the room's toolbar, the task hall): the
// panel with one entry per installed social app, and the post of the server's share content to
// the chosen target through the social kit, with its picture when one can be had.
//
// Main thread only.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "shell/ShareAlertView.h"

namespace ui {
class Image;
class ViewController;
}  // namespace ui

namespace shell {

struct ShareInfo;

class SharePanel {
public:
    SharePanel() = delete;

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

    // The entries whose app is installed, in panel order.
    static std::vector<Entry> installedEntries();

    // The share panel ("分享至") with the installed entries, whose taps go to `click`; none when
    // no app is installed. Callers present it as a bottom sheet closed by a background tap.
    static std::shared_ptr<ShareAlertView> sharePanel(ShareAlertView::ShareClick click);

    // The post of every share panel: the content's picture is fetched off the main loop
    // (ShareImage), then `content` is posted to `target` (a target of kEntries) over `screen`,
    // with the picture or, when none can be had, without one. A screen gone by then posts
    // nothing.
    static void postWithPicture(const std::string& target, const ShareInfo& content,
                                std::weak_ptr<ui::ViewController> screen);
    // The post itself: the target's title and link (WeChat friends, Moments, QQ) or Weibo's
    // text and picture in the kit's share data, then the content's text and the picture posted
    // to the target, with the link as a web resource for every target but Moments.
    static void post(const std::string& target, const ShareInfo& content, std::shared_ptr<ui::Image> image,
                     const std::shared_ptr<ui::ViewController>& screen);
};

}  // namespace shell
