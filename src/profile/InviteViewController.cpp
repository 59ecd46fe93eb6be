/*
 * Runs the invite-friends screen. A registered layout builds the background picture, the
 * invite-code card and the share sheet. initUIView then fills in the code from the stored user
 * record, adds a long press that copies it, and lays out one share button per installed social
 * target. A share tap asks the web client for share info, fetches its image, and hands the title,
 * link, text and image to SocialKit only if the screen still exists. The navigation bar is hidden
 * while the screen shows and restored as it leaves.
 */
#include "profile/InviteViewController.h"

#include <optional>
#include <utility>

#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/Log.h"
#include "models/shell/ShareInfo.h"
#include "models/shell/ShareInfoRequestModel.h"
#include "shell/ColorHex.h"
#include "shell/ShareImage.h"
#include "social/SocialKit.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/NavigationController.h"
#include "ui/Pasteboard.h"
#include "ui/Screen.h"
#include "widgets/ProfileLayout.h"

namespace profile {

namespace {

using ui::LayoutConstraintMaker;

constexpr const char* kBackgroundImage = "invite-background";
constexpr const char* kBackImage = "arrow";
constexpr double kCardInset = 40;
constexpr double kCardTop = 190;
constexpr double kCardHeight = 140;
// Together these place the icons strip so that its bottom is 70 above the screen's bottom and its
// top 170 above it. The sheet and its title sit above the strip.
constexpr double kIconsBottom = 70;
constexpr double kIconsHeight = 100;
constexpr double kSheetPadding = 16;
constexpr double kSheetCornerRadius = 12;

}  // namespace

InviteViewController::InviteViewController() {
    // Maps the selector name that the layout wires to the back button (b.action with backAction:)
    // onto backAction.
    defineAction("backAction:", [this](ui::Control&) { backAction(); });
}

void InviteViewController::registerLayout() {
    // The layout uses the screen's bounds at the time it runs. Outlets are registered by name and
    // read back by the accessor methods below.
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        const auto bounds = ui::Screen::main().bounds();
        auto root = b.topLevel(ui::View::make(bounds));
        root->setBackgroundColor(ui::Color::white());

        auto background = ui::ImageView::make(bounds);
        background->setImage(ui::Image::named(kBackgroundImage));
        root->addSubview(background);
        b.namedOutlet("inviteBackgrondImageView", background);
        LayoutConstraintMaker::make(background, [](LayoutConstraintMaker& make) { make.edges().equalToSuperview(); });

        auto back = ui::Button::make(ui::Button::Type::Custom, ui::Rect{4, 24, 44, 44});
        back->setImage(ui::Image::named(kBackImage));
        back->setAccessibilityIdentifier("inviteBackButton");
        root->addSubview(back);
        b.action(back, ui::ControlEvent::TouchUpInside, "backAction:");

        auto title = ProfileLayout::label("邀请好友", ui::Font::boldSystemFont(18), ui::Color::white());
        title->setFrame({60, 34, bounds.width() - 120, 24});
        root->addSubview(title);

        // The code card takes no touches: a long press on it reaches the picture beneath.
        auto card = ui::View::make(ui::Rect{kCardInset, kCardTop, bounds.width() - 2 * kCardInset, kCardHeight});
        card->setBackgroundColor(ui::Color::white(1, 0.95));
        card->layer()->setCornerRadius(10);
        card->setUserInteractionEnabled(false);
        root->addSubview(card);
        b.namedOutlet("inviteCodeView", card);
        const double cardWidth = card->frame().width();
        auto caption = ProfileLayout::label("我的邀请码", ui::Font::systemFont(14), ui::Color::white(0.45));
        caption->setFrame({0, 18, cardWidth, 20});
        card->addSubview(caption);
        auto code = ProfileLayout::label("", ui::Font::boldSystemFont(32), shell::BaseViewController::themeColor());
        code->setFrame({0, 48, cardWidth, 44});
        card->addSubview(code);
        b.namedOutlet("inviteCodeLabel", code);
        auto hint = ProfileLayout::label("长按复制邀请码", ui::Font::systemFont(12), ui::Color::white(0.6));
        hint->setFrame({0, 104, cardWidth, 18});
        card->addSubview(hint);

        // The share row stands on a white sheet at the bottom, so that the grey captions under
        // the icons read clearly whatever the picture behind.
        const double shareTop = bounds.height() - kIconsBottom - kIconsHeight - 28;
        // Worked numbers for a 667-high screen: shareTop = 667 - 70 - 100 - 28 = 469. The sheet
        // starts at 453 and is 667 - 469 + 16 + 12 = 226 high, so it runs 12 past the bottom and
        // its rounded lower corners fall off screen.
        auto sheet = ui::View::make(ui::Rect{0, shareTop - kSheetPadding, bounds.width(),
                                             bounds.height() - shareTop + kSheetPadding + kSheetCornerRadius});
        sheet->setBackgroundColor(ui::Color::white());
        sheet->layer()->setCornerRadius(kSheetCornerRadius);
        // Like the card, the sheet takes no touches.
        sheet->setUserInteractionEnabled(false);
        root->addSubview(sheet);
        auto shareTitle = ProfileLayout::label("分享到", ui::Font::systemFont(14), ui::Color::white(0.27));
        shareTitle->setFrame({0, shareTop, bounds.width(), 20});
        root->addSubview(shareTitle);
        // The strip is 100 high and ends 70 above the bottom; initUIView centres the row of
        // buttons inside it.
        auto icons = ui::View::make(ui::Rect{0, bounds.height() - kIconsBottom - kIconsHeight, bounds.width(), kIconsHeight});
        root->addSubview(icons);
        b.namedOutlet("iconsView", icons);
    });
}

// Each accessor looks up its outlet by the name the layout registered; callers check the result
// before using it.
std::shared_ptr<ui::Label> InviteViewController::inviteCodeLabel() const { return outlet<ui::Label>("inviteCodeLabel"); }
std::shared_ptr<ui::ImageView> InviteViewController::inviteBackgrondImageView() const {
    return outlet<ui::ImageView>("inviteBackgrondImageView");
}
std::shared_ptr<ui::View> InviteViewController::inviteCodeView() const { return outlet<ui::View>("inviteCodeView"); }
std::shared_ptr<ui::View> InviteViewController::iconsView() const { return outlet<ui::View>("iconsView"); }

std::vector<InviteViewController::Target> InviteViewController::installedTargets() {
    std::vector<Target> targets;
    const auto& kit = social::SocialKit::shared();
    // Keeps kTargets' order. A target is dropped when SocialKit does not recognise its platform
    // name or its app is not installed.
    for (const auto& target : kTargets) {
        const auto platform = social::targetPlatform(target.platform);
        if (platform && kit.isInstalled(*platform)) targets.push_back(target);
    }
    return targets;
}

double InviteViewController::rowWidth(std::size_t n) {
    const auto count = static_cast<double>(n);
    // Each of the n buttons has a gap before it, and one more gap follows the last. For n = 3 that
    // is 4 gaps and 3 icon sides; for n = 0 it is one gap.
    return kIconGap * (count + 1) + kIconSide * count;
}

// --- building -------------------------------------------------------------------------------

void InviteViewController::initUIView() {
    const auto& record = shell::QVAPPSingleton::instance().currentLoginUserInfo();
    // With no stored record, or no expandCode in it, the code label stays empty.
    if (auto code = inviteCodeLabel()) code->setText(record ? record->expandCode.value_or("") : "");
    if (auto background = inviteBackgrondImageView()) {
        // Interaction is enabled so that the long press added here can fire on the picture.
        background->setUserInteractionEnabled(true);
        background->addGestureRecognizer(
            ui::LongPressGestureRecognizer::make(weakly(&InviteViewController::pasteBoard)));
    }

    const auto targets = installedTargets();
    auto icons = iconsView();
    // With no installed targets, or no strip, no content view or buttons are made, and
    // contentIconsView_ stays unset.
    if (targets.empty() || !icons) return;
    const double width = rowWidth(targets.size());
    // The initial frame centres the row, and the centreX constraint keeps it centred. For a
    // 375-wide strip and a 160-wide row, x = (375 - 160) / 2 = 107.5.
    contentIconsView_ = ui::View::make(ui::Rect{(icons->frame().width() - width) / 2, 0, width, kIconSide});
    contentIconsView_->setAccessibilityIdentifier("contentIconsView");
    icons->addSubview(contentIconsView_);
    LayoutConstraintMaker::make(contentIconsView_, [width](LayoutConstraintMaker& make) {
        make.top().equalTo(0);
        make.centerX().equalToSuperview();
        make.width().equalTo(width);
        make.height().equalTo(kIconSide);
    });
    // The index fixes each button's place, in the order that installedTargets returns.
    for (std::size_t i = 0; i < targets.size(); ++i) addShareButton(targets[i], i);
}

void InviteViewController::addShareButton(const Target& target, std::size_t index) {
    auto button = ui::Button::make(ui::Button::Type::Custom,
                                   ui::Rect{kIconGap + (kIconGap + kIconSide) * static_cast<double>(index), 0, kIconSide,
                                            kIconSide});
    button->setAccessibilityIdentifier(target.platform);
    button->setImage(ui::Image::named(target.image));
    // The image insets keep the icon clear of the caption strip, kCaptionHeight high, at the
    // bottom of the button.
    button->setImageEdgeInsets({0, 10, kCaptionHeight, 10});
    auto caption = ui::Label::make(ui::Rect{0, kIconSide - kCaptionHeight, kIconSide, kCaptionHeight});
    caption->setTextAlignment(ui::TextAlignment::Center);
    caption->setTextColor(shell::ColorHex::hexStringToColor("9c9c9c"));
    caption->setFont(ui::Font::systemFont(12));
    caption->setText(target.caption);
    button->addSubview(caption);
    // The caption tells which share the button makes.
    const std::string captionText = target.caption;
    // Weibo is the fallback: a caption that matches none of the three texts below shares to Weibo.
    void (InviteViewController::*action)() = &InviteViewController::shareWeiboAction;
    if (captionText == "QQ") {
        action = &InviteViewController::shareQQAction;
    } else if (captionText == "微信") {
        action = &InviteViewController::shareWeixinAction;
    } else if (captionText == "朋友圈") {
        action = &InviteViewController::sharePYQAction;
    }
    // The button targets the shared controller. contentIconsView_ must already have been made by
    // initUIView, which is the only caller.
    button->addTarget(sharedSelf<InviteViewController>(), action, ui::ControlEvent::TouchUpInside);
    contentIconsView_->addSubview(button);
    // The buttons are also kept in shareButtons_, in addition to the view tree.
    shareButtons_.push_back(std::move(button));
}

void InviteViewController::viewWillAppear(bool animated) {
    shell::BaseViewController::viewWillAppear(animated);
    // The bar is hidden here and shown again in viewWillDisappear with the same animation flag.
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true, animated);
}

void InviteViewController::viewWillDisappear(bool animated) {
    shell::BaseViewController::viewWillDisappear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, animated);
}

// --- actions --------------------------------------------------------------------------------

void InviteViewController::backAction() { goBack(); }

void InviteViewController::pasteBoard(ui::GestureRecognizer& press) {
    // A long press reports several states. Copying only on Began gives one copy and one success
    // message per press.
    if (press.state() != ui::GestureRecognizer::State::Began) return;
    auto code = inviteCodeLabel();
    // Copies the text the label shows, or an empty string when the label is missing.
    ui::Pasteboard::general().setString(code ? code->text() : std::string());
    showSuccess(std::string(kCopiedText));
}

void InviteViewController::sharePYQAction() { shareAction(std::string(social::kTargetWeChatTimeline)); }
void InviteViewController::shareWeixinAction() { shareAction(std::string(social::kTargetWeChatSession)); }
void InviteViewController::shareQQAction() { shareAction(std::string(social::kTargetQQ)); }
void InviteViewController::shareWeiboAction() { shareAction(std::string(social::kTargetWeibo)); }

// Asks for invitation-kind share info for the signed-in user's id; the platform is captured by
// value in the callbacks.
void InviteViewController::shareAction(const std::string& platform) {
    shell::ShareInfoRequestModel request;
    request.gcType = kInvitationKind;
    request.userid = shell::QVAPPSingleton::instance().currentLoginUserId();
    // Only a weak reference goes into the callbacks, so a pending request or image fetch does not
    // keep a closed screen alive.
    auto self = weakSelf<InviteViewController>();
    api::WebClient::sharedClient().getLiveShareInfo(
        request,
        [self, platform](const api::Task&, const std::optional<shell::ShareInfo>& content) {
            if (!content) {
                QV_LOG("invitation share: the reply carried no content");
                return;
            }
            // The content is copied into the image callback, and an absent img address is fetched
            // as an empty string.
            shell::ShareImage::fetch(content->img.value_or(""),
                                     [self, platform, content = *content](std::shared_ptr<ui::Image> image) {
                                         auto screen = self.lock();
                                         if (!screen) {
                                             QV_LOG("invitation share dropped: its screen has gone");
                                             return;
                                         }
                                         screen->post(platform, content, std::move(image));
                                     });
        },
        weakly(&InviteViewController::showFailure));
}

void InviteViewController::post(const std::string& platform, const shell::ShareInfo& content,
                                std::shared_ptr<ui::Image> image) {
    auto& kit = social::SocialKit::shared();
    const std::string title = content.title.value_or("");
    const std::string link = content.url.value_or("");
    auto& data = kit.shareData();
    std::optional<social::LinkResource> resource;
    if (platform == social::kTargetQQ) data.qq = {title, link};
    if (platform == social::kTargetWeChatSession) data.weChatSession = {title, link};
    if (platform == social::kTargetWeChatTimeline) {
        data.weChatTimeline = {title, link};
    } else {
        data.weibo = {title, image};
        resource = social::LinkResource::webLink(link);
    }
    // Posts the content text with the image and the optional link resource. Only a success code is
    // logged; other codes pass without a message.
    kit.post(platform, content.content.value_or(""), std::move(image), std::move(resource),
             sharedSelf<InviteViewController>(), [](int code) {
                 if (code == social::code::kSuccess) QV_LOG(kSharedLog);
             });
}

}  // namespace profile
