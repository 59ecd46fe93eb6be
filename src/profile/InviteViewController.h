#pragma once

// InviteViewController: the signed-in user's invitation code (expandCode of the stored record,
// read when the screen is built), copied to the pasteboard with a toast when a long press on
// the background picture begins; and one share button per installed social app, in the order
// WeChat Moments, WeChat, QQ, Weibo, centred in a row 30 * (n + 1) + 60 * n wide.
//
// A share button asks "/open/generalContent" (gcType 3 and the signed-in user) every time; a
// refusal or a failed request toasts its text and posts nothing. The content's picture is
// fetched off the main loop (shell::ShareImage, bounded, http and https only) and the post
// goes to the chosen target when that ends, without a picture when none was had. What the
// post brings back is only logged.
//
// The navigation bar is hidden while the screen shows; the layout's own back button
// ("inviteBackButton") goes back. The view is the interface layout "InviteViewController"
// (registerLayout(), done by the registration function); its outlets carry their names as
// accessibility ids, the share buttons their target ("wxtimeline", "wxsession", "qq", "sina").
//
// Main thread only.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "shell/LayoutScreen.h"

namespace shell {
struct ShareInfo;
}

namespace ui {
class Button;
class GestureRecognizer;
class Image;
class ImageView;
class Label;
class View;
}  // namespace ui

namespace profile {

class InviteViewController : public shell::LayoutScreen<InviteViewController> {
    QV_VIEW_CLASS(InviteViewController, shell::BaseViewController)

public:
    static constexpr const char* kClassName = "InviteViewController";
    static constexpr const char* kLayoutName = "InviteViewController";
    static constexpr const char* kCopiedText = "复制成功，快去Quenvox吧";
    static constexpr const char* kSharedLog = "分享成功！";
    static constexpr long long kInvitationKind = 3;
    // The share row.
    static constexpr double kIconSide = 60;
    static constexpr double kIconGap = 30;
    static constexpr double kCaptionHeight = 20;

    struct Target {
        const char* image;
        const char* caption;
        const char* platform;
    };
    // Every target in row order; the two WeChat ones share one installed check.
    static constexpr std::array<Target, 4> kTargets{{
        {"invitePYQ", "朋友圈", "wxtimeline"},
        {"invite_weixin", "微信", "wxsession"},
        {"invite_qq", "QQ", "qq"},
        {"invite_weibo", "新浪微博", "sina"},
    }};

    static std::shared_ptr<InviteViewController> make() { return foundation::Object::create<InviteViewController>(); }
    InviteViewController();

    static void registerLayout();

    // The targets whose app is installed, in row order.
    static std::vector<Target> installedTargets();
    // The width of a row of n share buttons.
    static double rowWidth(std::size_t n);

    // --- the layout's outlets (null until the view has loaded)
    std::shared_ptr<ui::Label> inviteCodeLabel() const;
    std::shared_ptr<ui::ImageView> inviteBackgrondImageView() const;
    std::shared_ptr<ui::View> inviteCodeView() const;
    std::shared_ptr<ui::View> iconsView() const;
    // Made when the screen is built with at least one target; null otherwise.
    const std::shared_ptr<ui::View>& contentIconsView() const { return contentIconsView_; }
    // The share buttons in row order.
    const std::vector<std::shared_ptr<ui::Button>>& shareButtons() const { return shareButtons_; }

    // --- actions
    void backAction();
    void pasteBoard(ui::GestureRecognizer& press);
    void sharePYQAction();
    void shareWeixinAction();
    void shareQQAction();
    void shareWeiboAction();
    // Fetches the invitation content and posts it to `platform` (a target's platform value).
    void shareAction(const std::string& platform);

    void initUIView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void addShareButton(const Target& target, std::size_t index);
    void post(const std::string& platform, const shell::ShareInfo& content, std::shared_ptr<ui::Image> image);

    std::shared_ptr<ui::View> contentIconsView_;
    std::vector<std::shared_ptr<ui::Button>> shareButtons_;
};

}  // namespace profile
