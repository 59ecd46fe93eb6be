#pragma once

// RootViewController: the landing screen a user without a session sees as the window's root.
// It offers phone sign-in (presented over it), entering as a guest (a new main tab bar as the
// key window's root, no session), and sign-in through QQ, Weibo or WeChat for the apps the
// social kit reports installed.
//
// A social sign-in asks the kit to authorise the user, then sends the platform's user id to
// "/open/platformLogin" (the access token stays inside the kit and is never sent). Accepted:
// the landing form of the sign-in completion (SignInCompletion::kLanding). Refused, unreachable
// or accepted without a login record: phone binding opens (AccountFormSeam::makeBinding) with
// what the platform told, and nothing is shown.
//
// The view comes from the interface layout "RootViewController" (registerLayout(), done by the
// registration function); its outlets carry their names as accessibility ids. The social icons
// are built in code inside the layout's social area.
//
// The kit's answer holds the screen weakly: one arriving after the screen was replaced does
// nothing, except that QQ's and Weibo's refusal toasts still show (their answer keeps the
// screen alive for it).
//
// Main thread only.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/JsonValue.h"
#include "shell/AccountFormSeam.h"
#include "shell/BaseViewController.h"
#include "shell/SignInScreen.h"
#include "social/SocialAccount.h"
#include "social/SocialKit.h"
#include "social/SocialPlatform.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace shell {

class RootViewController : public SignInScreen<RootViewController> {
    QV_VIEW_CLASS(RootViewController, BaseViewController)

public:
    static constexpr const char* kLayoutName = "RootViewController";

    // One social platform of the landing screen, in icon order.
    struct SocialPlatform {
        const char* key;  // the icon's image name
        social::Platform platform;
        const char* action;  // the action's name, also the icon's accessibility id
        void (RootViewController::*handler)();
        const char* type;  // the platform type sent to the server
        const char* notInstalledText;
        // Whether a refused or cancelled authorisation shows kAuthorizationFailedText.
        bool toastsRefusal;
    };
    static const std::array<SocialPlatform, 3> kSocialPlatforms;

    static constexpr const char* kAuthorizationFailedText = "授权失败，请重试";
    // The texts of the layout.
    static constexpr const char* kPhoneSignInTitle = "手机号登录";
    static constexpr const char* kGuestTitle = "随便逛逛";
    static constexpr const char* kCaptionText = "其他方式登录";
    // The social area: the icon strip 5 points below its top, 40 high, centred; icons 40 x 40,
    // 30 apart and 30 in from the strip's ends.
    static constexpr double kStripTop = 5;
    static constexpr double kIconSide = 40;
    static constexpr double kIconGap = 30;

    // What a platform's answer gives the server step.
    struct PlatformUser {
        std::string platformId;
        foundation::JsonValue gender;  // the raw value the platform reports
        std::optional<std::string> iconUrl;
        std::optional<std::string> name;
        std::string type;
    };

    static std::shared_ptr<RootViewController> make() {
        return foundation::Object::create<RootViewController>();
    }
    RootViewController();

    // Registers the interface layout "RootViewController" (the registration function does).
    static void registerLayout();

    // The width of the icon strip for n icons: 30 (n + 1) + 40 n.
    static double stripWidth(std::size_t icons);
    // "1" for the text "m", the number 1 or the text "男"; "0" for anything else, none included.
    static std::string genderCode(const foundation::JsonValue& raw);
    // What an authorised answer gives the server step, by the platform's table (id, gender,
    // avatar, nickname from the profile or the kit's stored account); none when it lacks the
    // platform user id the table takes.
    static std::optional<PlatformUser> platformUser(
        const SocialPlatform& row, const foundation::JsonValue& profile,
        const std::optional<social::SocialAccount>& account);

    // --- the layout's outlets (null until the view has loaded, and after it has gone)
    std::shared_ptr<ui::Label> otherLoginLabel() const;
    std::shared_ptr<ui::View> otherLoginBottomView() const;
    // Declared for the layout; ours builds no such buttons (the icon strip is the social area).
    std::shared_ptr<ui::Button> QQButton() const;
    std::shared_ptr<ui::Button> WBButton() const;
    std::shared_ptr<ui::Button> WXButton() const;
    // The icon strip: made on first use and added at once to the social area.
    const std::shared_ptr<ui::View>& iconsView();

    // --- actions
    // Presents a new phone sign-in in a new navigation container, animated.
    void loginAction();
    // A new main tab bar as the key window's root; no session.
    void directEnter();
    void QQLogin();
    void weiboLogin();
    void weixinLogin();
    // The server step of a social sign-in.
    void platFormLogin(const PlatformUser& user);
    // The IM login of the sign-in completion, landing form.
    void loginTXIM();

    void initUIView() override;

private:
    void socialLogin(const SocialPlatform& row);
    void authorizationAnswered(const SocialPlatform& row,
                               const social::AuthorizeResponse& response);
    void platformSignInFailed(const AccountFormSeam::PlatformIdentity& identity);
    // The view is in a window: the screen has not been replaced.
    bool isShowing() const;
    void buildSocialArea();

    std::shared_ptr<ui::View> iconsView_;
};

}  // namespace shell
