/*
 * Landing screen offering phone sign-in, guest entry and sign-in through social apps.
 * registerLayout() builds the header, the two wide buttons and an empty bottom area with its
 * caption. initUIView() then fills that area with one icon per installed platform in
 * kSocialPlatforms, or hides the area and caption when none is installed. A social tap checks
 * installation again, asks SocialKit to authorise, turns the answer into a PlatformUser and sends
 * a platform login. Success hands on to SignInCompletion; failure presents the account-binding
 * form carrying the platform identity.
 */
#include "shell/RootViewController.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "api/WebClient.h"
#include "foundation/Log.h"
#include "models/shell/PlatformLoginRequestModel.h"
#include "shell/BaseNavigationViewController.h"
#include "shell/SignInCompletion.h"
#include "shell/SignInLayout.h"
#include "shell/SignInPrompt.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"
#include "ui/View.h"

namespace shell {

// Row order matters: QQLogin, weiboLogin and weixinLogin read this array at indices 0, 1 and 2, so
// reordering the rows sends a tap to another platform's row.
const std::array<RootViewController::SocialPlatform, 3> RootViewController::kSocialPlatforms = {{
    {"qq", social::Platform::QQ, "QQLogin", &RootViewController::QQLogin,
     PlatformLoginRequestModel::kTypeQQ, "您的手机尚未安装QQ客户端", true},
    {"weibo", social::Platform::Weibo, "weiboLogin", &RootViewController::weiboLogin,
     PlatformLoginRequestModel::kTypeWeibo, "您的手机尚未安装微博客户端", true},
    {"weixin", social::Platform::WeChat, "weixinLogin", &RootViewController::weixinLogin,
     PlatformLoginRequestModel::kTypeWeChat, "您的手机尚未安装微信客户端", false},
}};

namespace {

using ui::LayoutAttribute;
using ui::LayoutConstraintMaker;

// The header is a fixed-height band from the top edge; the social area sits kAreaBottom above the
// bottom edge, with the caption kCaptionGap above the area.
constexpr double kHeaderHeight = 280;
constexpr double kTitleFontSize = 36;
constexpr double kTaglineFontSize = 15;
constexpr double kCaptionFontSize = 13;
constexpr double kFirstButtonTop = 60;
constexpr double kButtonGap = 15;
constexpr double kAreaHeight = 50;
constexpr double kAreaBottom = 30;
constexpr double kCaptionGap = 8;
constexpr const char* kAppTitle = "Quenvox";
constexpr const char* kTagline = "看直播 · 发悬赏 · 交朋友";

// Centred label, used for the header texts and the social caption.
std::shared_ptr<ui::Label> label(const std::string& text, const ui::Font& font,
                                 const ui::Color& color) {
    auto made = ui::Label::make();
    made->setText(text);
    made->setFont(font);
    made->setTextColor(color);
    made->setTextAlignment(ui::TextAlignment::Center);
    return made;
}

// Turns an empty string into none so that an empty avatar or name is sent as absent: "" gives
// nullopt, "abc" stays "abc", and none stays none.
std::optional<std::string> nonEmpty(std::optional<std::string> text) {
    if (text && text->empty()) return std::nullopt;
    return text;
}

}  // namespace

RootViewController::RootViewController() {
    // The layout's b.action calls refer to these names, so the strings on both sides must match.
    defineAction("loginAction:", [this](ui::Control&) { loginAction(); });
    defineAction("directEnter:", [this](ui::Control&) { directEnter(); });
}

void RootViewController::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto root = SignInLayout::rootView(b);

        auto header = ui::View::make();
        header->setBackgroundColor(BaseViewController::themeColor());
        root->addSubview(header);
        LayoutConstraintMaker::make(header, [](LayoutConstraintMaker& make) {
            make.top().equalTo(0);
            make.horizontalEdges().equalToSuperview();
            make.height().equalTo(kHeaderHeight);
        });
        auto title = label(kAppTitle, ui::Font::boldSystemFont(kTitleFontSize), ui::Color::white());
        header->addSubview(title);
        LayoutConstraintMaker::make(title, [](LayoutConstraintMaker& make) {
            make.centerX().equalToSuperview();
            // The title sits 10 above the header's centre, and the tagline 10 below the title.
            make.centerY().equalToSuperview().offset(-10);
        });
        auto tagline = label(kTagline, ui::Font::systemFont(kTaglineFontSize), ui::Color::white());
        header->addSubview(tagline);
        LayoutConstraintMaker::make(tagline, [&](LayoutConstraintMaker& make) {
            make.centerX().equalToSuperview();
            make.top().equalTo(title, LayoutAttribute::Bottom).offset(10);
        });

        auto phone = SignInLayout::filledButton(kPhoneSignInTitle, "loginButton");
        SignInLayout::placeWideButton(root, phone, header, kFirstButtonTop);
        b.action(phone, ui::ControlEvent::TouchUpInside, "loginAction:");

        auto guest = SignInLayout::outlinedButton(kGuestTitle, "directEnterButton");
        SignInLayout::placeWideButton(root, guest, phone, kButtonGap);
        b.action(guest, ui::ControlEvent::TouchUpInside, "directEnter:");

        // The layout leaves this area empty; buildSocialArea adds the icon strip at run time or
        // hides the area.
        auto area = ui::View::make();
        root->addSubview(area);
        LayoutConstraintMaker::make(area, [](LayoutConstraintMaker& make) {
            make.horizontalEdges().equalToSuperview();
            make.bottom().equalTo(-kAreaBottom);
            make.height().equalTo(kAreaHeight);
        });
        b.namedOutlet("otherLoginBottomView", area);

        auto caption = label(kCaptionText, ui::Font::systemFont(kCaptionFontSize),
                             SignInLayout::captionColor());
        root->addSubview(caption);
        LayoutConstraintMaker::make(caption, [&](LayoutConstraintMaker& make) {
            make.centerX().equalToSuperview();
            // The caption is pinned to the area's top, so it moves with the area if the area's
            // height or bottom changes.
            make.bottom().equalTo(area, LayoutAttribute::Top).offset(-kCaptionGap);
        });
        b.namedOutlet("otherLoginLabel", caption);
    });
}

// --- the social area ----------------------------------------------------------------------

double RootViewController::stripWidth(std::size_t icons) {
    // There is a gap before, between and after the icons, so n icons need n+1 gaps; for example, 3
    // icons give 4·kIconGap + 3·kIconSide.
    const auto n = static_cast<double>(icons);
    return kIconGap * (n + 1) + kIconSide * n;
}

std::shared_ptr<ui::Label> RootViewController::otherLoginLabel() const {
    return outlet<ui::Label>("otherLoginLabel");
}

std::shared_ptr<ui::View> RootViewController::otherLoginBottomView() const {
    return outlet<ui::View>("otherLoginBottomView");
}

std::shared_ptr<ui::Button> RootViewController::QQButton() const {
    return outlet<ui::Button>("QQButton");
}
std::shared_ptr<ui::Button> RootViewController::WBButton() const {
    return outlet<ui::Button>("WBButton");
}
std::shared_ptr<ui::Button> RootViewController::WXButton() const {
    return outlet<ui::Button>("WXButton");
}

const std::shared_ptr<ui::View>& RootViewController::iconsView() {
    // The strip is made once, and it is added to the area only if the area outlet exists on that
    // first call.
    if (!iconsView_) {
        iconsView_ = ui::View::make();
        iconsView_->setAccessibilityIdentifier("iconsView");
        if (auto area = otherLoginBottomView()) area->addSubview(iconsView_);
    }
    return iconsView_;
}

void RootViewController::initUIView() {
    buildSocialArea();
}

void RootViewController::buildSocialArea() {
    auto& kit = social::SocialKit::shared();
    // These pointers refer into the static kSocialPlatforms, so they stay valid beyond this
    // function.
    std::vector<const SocialPlatform*> installed;
    for (const auto& row : kSocialPlatforms) {
        if (kit.isInstalled(row.platform)) installed.push_back(&row);
    }
    // With no app installed, both the caption and the area are hidden, leaving only phone and
    // guest sign-in.
    if (installed.empty()) {
        if (auto caption = otherLoginLabel()) caption->setHidden(true);
        if (auto area = otherLoginBottomView()) area->setHidden(true);
        return;
    }
    const auto& strip = iconsView();
    // Centred and sized by stripWidth of the installed count, so the icons stay centred whichever
    // subset is installed.
    LayoutConstraintMaker::make(strip, [&](LayoutConstraintMaker& make) {
        make.top().equalToSuperview().offset(kStripTop);
        make.height().equalTo(kIconSide);
        make.centerX().equalToSuperview();
        make.width().equalTo(stripWidth(installed.size()));
    });
    auto self = sharedSelf<RootViewController>();
    for (std::size_t i = 0; i < installed.size(); ++i) {
        const SocialPlatform& row = *installed[i];
        auto icon = ui::Button::make(ui::Button::Type::Custom);
        icon->setImage(ui::Image::named(row.key));
        icon->setAccessibilityIdentifier(row.action);
        strip->addSubview(icon);
        // Offset inside the strip: i=0 gives kIconGap, and i=2 gives kIconGap + 2·(kIconSide +
        // kIconGap); together with stripWidth, the last icon ends one gap before the strip's right
        // edge.
        const double left = kIconGap + (kIconSide + kIconGap) * static_cast<double>(i);
        LayoutConstraintMaker::make(icon, [&](LayoutConstraintMaker& make) {
            make.size().equalTo(kIconSide);
            make.left().equalTo(left);
            make.top().equalTo(0);
        });
        // row.handler is the platform's own member function, which finds its row again by fixed
        // index.
        icon->addTarget(self, row.handler, ui::ControlEvent::TouchUpInside);
    }
}

// --- actions ------------------------------------------------------------------------------

void RootViewController::loginAction() {
    SignInPrompt::presentPhoneLogin(*this);
}

void RootViewController::directEnter() {
    SignInCompletion::showMainTabBar();
}

void RootViewController::QQLogin() {
    socialLogin(kSocialPlatforms[0]);
}

void RootViewController::weiboLogin() {
    socialLogin(kSocialPlatforms[1]);
}

void RootViewController::weixinLogin() {
    socialLogin(kSocialPlatforms[2]);
}

void RootViewController::socialLogin(const SocialPlatform& row) {
    auto& kit = social::SocialKit::shared();
    // Asked again: the app may have been removed while the screen was open.
    if (!kit.isInstalled(row.platform)) {
        showFailure(std::string(row.notInstalledText));
        return;
    }
    auto self = sharedSelf<RootViewController>();
    std::weak_ptr<RootViewController> weak = self;
    // QQ's and Weibo's answers keep the screen alive for their refusal toast; WeChat's is
    // dropped by the kit once the screen has gone.
    std::shared_ptr<RootViewController> keepForToast = row.toastsRefusal ? self : nullptr;
    // With toastsRefusal, the kit gets no receiver and the callback holds the screen strongly.
    // Otherwise the screen itself is passed as the receiver, and the callback keeps only a weak
    // pointer.
    std::shared_ptr<const void> receiver = row.toastsRefusal ? nullptr : self;
    // &row refers into the static kSocialPlatforms, so it is still valid whenever the answer
    // arrives; the screen is reached through weak and skipped if it has already gone.
    kit.authorize(row.platform, self, receiver,
                  [weak, keepForToast, &row](const social::AuthorizeResponse& response) {
                      (void)keepForToast;  // held, not used: it only keeps the screen alive
                      if (auto screen = weak.lock()) screen->authorizationAnswered(row, response);
                  });
}

std::string RootViewController::genderCode(const foundation::JsonValue& raw) {
    // Accepts strings or numbers. "m" or "男" gives "1", a number equal to 1 gives "1", and
    // anything else, including null or "f", gives "0".
    const auto& value = raw.json();
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        return text == "m" || text == "男" ? "1" : "0";
    }
    if (value.is_number()) return value.get<double>() == 1 ? "1" : "0";
    return "0";
}

std::optional<RootViewController::PlatformUser> RootViewController::platformUser(
    const SocialPlatform& row, const foundation::JsonValue& profile,
    const std::optional<social::SocialAccount>& account) {
    // Without a stored account for the platform there is no identity to send.
    if (!account) return std::nullopt;
    PlatformUser user;
    user.type = row.type;
    // Each platform takes its id, gender key, avatar and name from different places: QQ's avatar
    // and name come from the profile JSON, while Weibo's and WeChat's come from the account, with
    // empty strings turned into none.
    switch (row.platform) {
        case social::Platform::QQ:
            user.platformId = account->openId;
            user.gender = profile.member("gender");
            user.iconUrl = profile.text("figureurl_qq_2");
            user.name = profile.text("nickname");
            break;
        case social::Platform::Weibo:
            user.platformId = account->platformUserId;
            user.gender = profile.member("gender");
            user.iconUrl = nonEmpty(account->avatarUrl);
            user.name = nonEmpty(account->userName);
            break;
        case social::Platform::WeChat:
            user.platformId = account->unionId;
            user.gender = profile.member("sex");
            user.iconUrl = nonEmpty(account->avatarUrl);
            user.name = nonEmpty(account->userName);
            break;
    }
    // No sign-in is sent without an identity.
    if (user.platformId.empty()) return std::nullopt;
    return user;
}

void RootViewController::authorizationAnswered(const SocialPlatform& row,
                                               const social::AuthorizeResponse& response) {
    std::optional<PlatformUser> user;
    // A refused answer and an answer without a usable identity take the same path below.
    if (response.ok())
        user =
            platformUser(row, response.profile, social::SocialKit::shared().account(row.platform));
    if (!user) {
        QV_LOGF("%@ authorisation refused (%d)", social::platformName(row.platform), response.code);
        // Only rows with toastsRefusal (QQ and Weibo) show the toast; WeChat's refusal is only
        // logged.
        if (row.toastsRefusal) showFailure(std::string(kAuthorizationFailedText));
        return;
    }
    // If the view is not loaded or not in a window, nothing is sent and the overlay is never
    // shown.
    if (!isShowing()) {
        QV_LOG("authorised after the landing screen was replaced: nothing sent");
        return;
    }
    // Either reply of platFormLogin hides this overlay.
    showWaitingOnView(view());
    platFormLogin(*user);
}

void RootViewController::platFormLogin(const PlatformUser& user) {
    AccountFormSeam::PlatformIdentity identity;
    identity.platformId = user.platformId;
    identity.type = user.type;
    // The identity for the binding form is built before the request so the failure reply can pass
    // it on; the gender is reduced to "1" or "0" here.
    identity.gender = genderCode(user.gender);
    identity.iconUrl = user.iconUrl;
    identity.name = user.name;
    // The replies hold only a weak pointer, so one arriving after the screen has gone does
    // nothing.
    std::weak_ptr<RootViewController> weak = weakSelf<RootViewController>();
    registerRequest(api::WebClient::sharedClient().platformLogin(
        PlatformLoginRequestModel::modelWithType(user.type, user.platformId),
        [weak](const api::Task&, bool) {
            auto self = weak.lock();
            if (!self) return;
            self->hideWaitingOnView(self->viewIfLoaded());
            SignInCompletion::start(self, SignInCompletion::kLanding);
        },
        [weak, identity](const std::optional<std::string>& message) {
            auto self = weak.lock();
            if (!self) return;
            // A missing message is logged as "cancelled".
            QV_LOGF("platform sign-in failed: %@", message.value_or("cancelled"));
            self->platformSignInFailed(identity);
        }));
}

void RootViewController::platformSignInFailed(const AccountFormSeam::PlatformIdentity& identity) {
    hideWaitingOnView(viewIfLoaded());
    // A failed sign-in shows no error: the binding form, inside its own navigation controller, is
    // presented modally with the platform identity.
    presentViewController(
        BaseNavigationViewController::make(AccountFormSeam::makeBinding(identity)), true);
}

void RootViewController::loginTXIM() {
    // Passes the same kLanding as the success path in platFormLogin.
    SignInCompletion::loginTXIM(sharedSelf<RootViewController>(), SignInCompletion::kLanding);
}

bool RootViewController::isShowing() const {
    // True only when the view has loaded and is attached to a window.
    auto v = viewIfLoaded();
    return v && v->window();
}

}  // namespace shell
