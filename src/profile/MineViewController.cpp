/*
 * Builds and runs the signed-in user's own page. registerLayout describes the view tree in code: a
 * header with avatar, name, level, balances and corner buttons, then a stats band, three shortcut
 * tiles and an entry table. It publishes these parts as named outlets and action names, which the
 * accessors and the constructor's defineAction calls look up by the same strings. initUIView and
 * viewDidLoad style the avatar and attach the table's data source and the tap handlers;
 * viewWillAppear hides the navigation bar, refetches the user record and refreshes the message
 * icon. Record fetches are numbered by fetch_ so only the latest answer fills the header, and
 * every tap ends in push(), which builds a screen by name and pushes it.
 */
#include "profile/MineViewController.h"

#include <algorithm>
#include <utility>

#include "api/NotificationNames.h"
#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/NotificationCenter.h"
#include "profile/InviteViewController.h"
#include "profile/LivingRemindViewController.h"
#include "profile/SettingViewController.h"
#include "shell/ImClientExtension.h"
#include "shell/ImageViewAvatar.h"
#include "shell/ScreenRegistry.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraint.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TapGestureRecognizer.h"
#include "widgets/ProfileLayout.h"
#include "widgets/StringSize.h"

namespace profile {

namespace {

using ui::LayoutAttribute;
using ui::LayoutConstraintMaker;

// The layout's own pictures and sizes.
constexpr const char* kSettingImage = "mine-setting";
constexpr const char* kEditImage = "mine-edit";
// Height of the header below the status bar; the header view's full height is kStatusBarTop + 178.
constexpr double kHeaderHeight = 178;
// The screen shows no navigation bar: the header reaches up under the status bar, and its
// content starts below it.
constexpr double kStatusBarTop = ui::NavigationBar::kStatusBarHeight;
// Side of the setting and message buttons in the header's top corners.
constexpr double kCornerButtonSide = 30;
// Inset of the corner buttons and balance labels from the screen's sides, and of the corner
// buttons below the status bar.
constexpr double kSideMargin = 12;
// Side of the gender mark and of the edit icon beside the name.
constexpr double kMarkSide = 14;
// Heights of the white stats band and shortcut strip. kGap is the space left above the shortcut
// strip and again above the table, where the page colour shows.
constexpr double kStatsHeight = 56;
constexpr double kShortcutsHeight = 78;
constexpr double kShortcutIconSide = 32;
constexpr double kGap = 8;

// One shortcut tile: its caption, image name, the action name the layout binds (which must be one
// that the constructor registers) and its accessibility id.
struct Shortcut {
    const char* title;
    const char* image;
    const char* action;
    const char* id;
};
// The three tiles share the screen's width equally, laid out left to right in this order.
constexpr std::array<Shortcut, 3> kShortcuts{{
    {"我的钱包", "mine-purse", "pushMyPurse:", "purseButton"},
    {"充值", "mine-recharge", "pushRechargeAction:", "rechargeButton"},
    {"邀请好友", "mine-invite", "pushInviteAction:", "inviteButton"},
}};

// Screen background, set in viewDidLoad.
ui::Color backgroundColor() { return ui::Color::rgb(0.8745, 0.1725, 0.1608); }
// Used for the page behind the bands, for the table's background and for its section headers.
ui::Color sectionHeaderColor() { return ui::Color::rgb(246 / 255.0, 247 / 255.0, 248 / 255.0); }
ui::Color captionColor() { return ui::Color::rgb(0x9c / 255.0, 0x9c / 255.0, 0x9c / 255.0); }
ui::Color numberColor() { return ui::Color::rgb(0x33 / 255.0, 0x33 / 255.0, 0x33 / 255.0); }

// Every label starts empty; callers set its frame or constraints and its text.
std::shared_ptr<ui::Label> label(double size, const ui::Color& colour, ui::TextAlignment alignment) {
    return ProfileLayout::label("", ui::Font::systemFont(size), colour, alignment);
}

// An image-only button; its frame comes from constraints the caller adds.
std::shared_ptr<ui::Button> iconButton(const char* image, const char* id) {
    auto button = ui::Button::make();
    button->setImage(ui::Image::named(image));
    button->setAccessibilityIdentifier(id);
    return button;
}

// One half of the stats band: a number over a caption, the whole half one button.
std::shared_ptr<ui::Button> statColumn(ui::LayoutBuilder& b, const ui::Rect& frame, const std::string& numberOutlet,
                                       const char* caption, const char* id) {
    // The frame is relative to the stats band. The number at y 9 (20 tall) and the caption at y 32
    // (16 tall) fit the 56-pt band. The number is published under numberOutlet, so followerLabel()
    // and fansLabel() find it, and it shows 0 until setBaseWithUserInfo fills it.
    auto column = ui::Button::make(ui::Button::Type::Custom, frame);
    column->setAccessibilityIdentifier(id);
    auto number = label(16, numberColor(), ui::TextAlignment::Center);
    number->setFont(ui::Font::boldSystemFont(16));
    number->setFrame({0, 9, frame.width(), 20});
    number->setText("0");
    column->addSubview(number);
    b.namedOutlet(numberOutlet, number);
    auto title = label(12, captionColor(), ui::TextAlignment::Center);
    title->setFrame({0, 32, frame.width(), 16});
    title->setText(caption);
    column->addSubview(title);
    return column;
}

}  // namespace

// These strings must match, character for character, the action names that registerLayout and
// kShortcuts bind to controls; pushMyFocusAction and pushMyFans carry no colon there either.
MineViewController::MineViewController() {
    defineAction("pushInviteAction:", [this](ui::Control&) { pushInviteAction(); });
    defineAction("pushRechargeAction:", [this](ui::Control&) { pushRechargeAction(); });
    defineAction("pushMyFocusAction", [this](ui::Control&) { pushMyFocusAction(); });
    defineAction("pushMyPurse:", [this](ui::Control&) { pushMyPurse(); });
    defineAction("pushMyFans", [this](ui::Control&) { pushMyFans(); });
    defineAction("showSettingViewController:", [this](ui::Control&) { showSettingViewController(); });
    defineAction("messageAction:", [this](ui::Control&) { messageAction(); });
}

// --- the layout -----------------------------------------------------------------------------

void MineViewController::registerLayout() {
    // The stats band and the shortcuts get fixed frames from the screen width read here, while the
    // other parts are placed by constraints.
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto root = b.topLevel(ui::View::make(ui::Screen::main().bounds()));
        // For example, on a 375-pt screen each stats half is 187.5 wide and each shortcut tile is
        // 125 wide.
        const double width = ui::Screen::main().size().width;

        auto header = ui::View::make();
        root->addSubview(header);
        b.namedOutlet("headerView", header);
        // The header starts at the very top, under the status bar.
        LayoutConstraintMaker::make(header, [](LayoutConstraintMaker& make) {
            make.top().equalToSuperview();
            make.horizontalEdges().equalToSuperview();
            make.height().equalTo(kStatusBarTop + kHeaderHeight);
        });

        auto setting = iconButton(kSettingImage, "settingButton");
        header->addSubview(setting);
        b.action(setting, ui::ControlEvent::TouchUpInside, "showSettingViewController:");
        // Starts with kReadImage; refreshMessageButton swaps the image by unread state on each
        // appearance and on each private message.
        auto message = iconButton(kReadImage, "messageButton");
        header->addSubview(message);
        b.namedOutlet("messageButton", message);
        b.action(message, ui::ControlEvent::TouchUpInside, "messageAction:");
        // Both corner buttons sit kSideMargin below the status bar, one from each side.
        LayoutConstraintMaker::make(setting, [](LayoutConstraintMaker& make) {
            make.left().equalTo(kSideMargin);
            make.top().equalTo(kStatusBarTop + kSideMargin);
            make.size().equalTo(kCornerButtonSide);
        });
        LayoutConstraintMaker::make(message, [](LayoutConstraintMaker& make) {
            make.right().equalTo(-kSideMargin);
            make.top().equalTo(kStatusBarTop + kSideMargin);
            make.size().equalTo(kCornerButtonSide);
        });

        auto avatar = ui::ImageView::make();
        header->addSubview(avatar);
        b.namedOutlet("imgAvatar", avatar);
        LayoutConstraintMaker::make(avatar, [](LayoutConstraintMaker& make) {
            make.centerX().equalToSuperview();
            make.top().equalTo(kStatusBarTop + 18);
            // A square twice the corner radius that initUIView gives it, so the avatar clips to a
            // circle.
            make.size().equalTo(2 * kAvatarRadius);
        });

        auto name = label(kNameFontSize, ui::Color::white(), ui::TextAlignment::Center);
        header->addSubview(name);
        b.namedOutlet("nameLabel", name);
        // The width constraint is kept as outlet nameLabelWidth so setBaseWithUserInfo can narrow
        // it to the name. The name stays centred while the marks follow its right edge.
        std::shared_ptr<ui::LayoutConstraint> nameWidth;
        LayoutConstraintMaker::make(name, [&](LayoutConstraintMaker& make) {
            nameWidth = make.width().equalTo(kNameMaxWidth).constraint();
            make.centerX().equalToSuperview();
            make.below(avatar, 12);
            make.height().equalTo(22);
        });
        b.outlet("nameLabelWidth", nameWidth);

        // The gender mark only shows an image and takes no touches.
        auto gender = ui::Button::make();
        gender->setUserInteractionEnabled(false);
        header->addSubview(gender);
        b.namedOutlet("genderButton", gender);
        auto edit = ui::ImageView::make();
        edit->setImage(ui::Image::named(kEditImage));
        header->addSubview(edit);
        b.namedOutlet("editNameImageView", edit);
        // The gender mark and then the edit icon chain off the name's right edge, 5 pt apart and
        // centred on its line.
        LayoutConstraintMaker::make(gender, [&](LayoutConstraintMaker& make) {
            make.left().equalTo(name, LayoutAttribute::Right).offset(5);
            make.centerY().equalTo(name);
            make.size().equalTo(kMarkSide);
        });
        LayoutConstraintMaker::make(edit, [&](LayoutConstraintMaker& make) {
            make.left().equalTo(gender, LayoutAttribute::Right).offset(5);
            make.centerY().equalTo(name);
            make.size().equalTo(kMarkSide);
        });

        // The level pill is translucent white with clipped round corners, centred under the name.
        auto level = label(11, ui::Color::white(), ui::TextAlignment::Center);
        level->setBackgroundColor(ui::Color::white(1, 0.25));
        level->layer()->setCornerRadius(8);
        level->setClipsToBounds(true);
        header->addSubview(level);
        b.namedOutlet("levelLabel", level);
        LayoutConstraintMaker::make(level, [&](LayoutConstraintMaker& make) {
            make.centerX().equalToSuperview();
            make.below(name, 6);
            make.width().equalTo(54);
            make.height().equalTo(16);
        });

        auto points = label(13, ui::Color::white(), ui::TextAlignment::Right);
        header->addSubview(points);
        b.namedOutlet("qMoneyLabel", points);
        auto cash = label(13, ui::Color::white(), ui::TextAlignment::Left);
        header->addSubview(cash);
        b.namedOutlet("cashLabel", cash);
        // The two balance labels meet around the screen's middle. On 375 pt, points is
        // right-aligned from 12 to 177.5 and cash is left-aligned from 197.5 to 363, leaving a
        // 20-pt gap.
        LayoutConstraintMaker::make(points, [&](LayoutConstraintMaker& make) {
            make.left().equalTo(kSideMargin);
            make.width().equalTo(width / 2 - kSideMargin - 10);
            make.below(level, 12);
            make.height().equalTo(18);
        });
        LayoutConstraintMaker::make(cash, [&](LayoutConstraintMaker& make) {
            make.left().equalTo(width / 2 + 10);
            make.right().equalTo(-kSideMargin);
            make.top().equalTo(points);
            make.height().equalTo(18);
        });

        // Below the header: a light page holding the stats band, the shortcuts and the table.
        auto page = ui::View::make();
        page->setBackgroundColor(sectionHeaderColor());
        root->addSubview(page);
        LayoutConstraintMaker::make(page, [&](LayoutConstraintMaker& make) {
            // The page fills everything under the header; the bands inside it use frames relative
            // to its top.
            make.below(header, 0);
            make.horizontalEdges().equalToSuperview();
            make.bottom().equalToSuperview();
        });

        auto stats = ui::View::make(ui::Rect{0, 0, width, kStatsHeight});
        stats->setBackgroundColor(ui::Color::white());
        page->addSubview(stats);
        // The left half shows followingCount and the right half followerCount, as
        // setBaseWithUserInfo fills them.
        auto follows = statColumn(b, {0, 0, width / 2, kStatsHeight}, "followerLabel", "关注", "followButton");
        auto fans = statColumn(b, {width / 2, 0, width / 2, kStatsHeight}, "fansLabel", "粉丝", "fansButton");
        stats->addSubview(follows);
        stats->addSubview(fans);
        b.action(follows, ui::ControlEvent::TouchUpInside, "pushMyFocusAction");
        b.action(fans, ui::ControlEvent::TouchUpInside, "pushMyFans");
        // A half-point vertical rule at the centre, inset 14 from the band's top and bottom: 56 −
        // 28 = 28 tall.
        auto divider = ui::View::make(ui::Rect{width / 2, 14, 0.5, kStatsHeight - 28});
        divider->setBackgroundColor(ui::Color::white(0.87));
        stats->addSubview(divider);

        // The strip starts kGap below the stats band, at y 64.
        auto shortcuts = ui::View::make(ui::Rect{0, kStatsHeight + kGap, width, kShortcutsHeight});
        shortcuts->setBackgroundColor(ui::Color::white());
        page->addSubview(shortcuts);
        const double tile = width / static_cast<double>(kShortcuts.size());
        for (std::size_t i = 0; i < kShortcuts.size(); ++i) {
            const auto& s = kShortcuts[i];
            // Tile i spans x = tile·i to tile·(i+1). The icon is centred, for example at (125 −
            // 32) / 2 = 46.5 on a 125-pt tile, with the caption at y 50 below it.
            auto button = ui::Button::make(ui::Button::Type::Custom, ui::Rect{tile * static_cast<double>(i), 0, tile,
                                                                              kShortcutsHeight});
            button->setAccessibilityIdentifier(s.id);
            auto icon = ui::ImageView::make(ui::Rect{(tile - kShortcutIconSide) / 2, 12, kShortcutIconSide,
                                                     kShortcutIconSide});
            icon->setImage(ui::Image::named(s.image));
            button->addSubview(icon);
            auto title = label(13, numberColor(), ui::TextAlignment::Center);
            title->setFrame({0, 50, tile, 18});
            title->setText(s.title);
            button->addSubview(title);
            shortcuts->addSubview(button);
            b.action(button, ui::ControlEvent::TouchUpInside, s.action);
        }

        auto table = ui::TableView::make();
        table->setBackgroundColor(sectionHeaderColor());
        page->addSubview(table);
        b.namedOutlet("tableview", table);
        // The table's top is 56 + 78 + 2·8 = 150: one gap below the shortcut strip, which ends at
        // 142.
        LayoutConstraintMaker::make(table, [&](LayoutConstraintMaker& make) {
            make.top().equalTo(kStatsHeight + kShortcutsHeight + 2 * kGap);
            make.horizontalEdges().equalToSuperview();
            make.bottom().equalToSuperview();
        });
    });
}

// Each accessor reads the outlet that registerLayout published under the same string; callers
// below check each result before using it.
std::shared_ptr<ui::View> MineViewController::headerView() const { return outlet<ui::View>("headerView"); }
std::shared_ptr<ui::ImageView> MineViewController::imgAvatar() const { return outlet<ui::ImageView>("imgAvatar"); }
std::shared_ptr<ui::ImageView> MineViewController::editNameImageView() const {
    return outlet<ui::ImageView>("editNameImageView");
}
std::shared_ptr<ui::Label> MineViewController::nameLabel() const { return outlet<ui::Label>("nameLabel"); }
std::shared_ptr<ui::LayoutConstraint> MineViewController::nameLabelWidth() const {
    return outlet<ui::LayoutConstraint>("nameLabelWidth");
}
std::shared_ptr<ui::Label> MineViewController::levelLabel() const { return outlet<ui::Label>("levelLabel"); }
std::shared_ptr<ui::Button> MineViewController::genderButton() const { return outlet<ui::Button>("genderButton"); }
std::shared_ptr<ui::Label> MineViewController::qMoneyLabel() const { return outlet<ui::Label>("qMoneyLabel"); }
std::shared_ptr<ui::Label> MineViewController::cashLabel() const { return outlet<ui::Label>("cashLabel"); }
std::shared_ptr<ui::Label> MineViewController::followerLabel() const { return outlet<ui::Label>("followerLabel"); }
std::shared_ptr<ui::Label> MineViewController::fansLabel() const { return outlet<ui::Label>("fansLabel"); }
std::shared_ptr<ui::Button> MineViewController::messageButton() const { return outlet<ui::Button>("messageButton"); }
std::shared_ptr<ui::TableView> MineViewController::tableview() const { return outlet<ui::TableView>("tableview"); }

// --- building -------------------------------------------------------------------------------

void MineViewController::initUIView() {
    // The ring is added only when both the header and avatar outlets resolve.
    auto header = headerView();
    auto avatar = imgAvatar();
    if (header && avatar) {
        // A translucent ring 4 pt wider than the avatar on every side, just below it.
        avatarImage_ = ui::ImageView::make();
        avatarImage_->setAccessibilityIdentifier("avatarImage");
        // The ring is placed below the avatar in the header's order, so the avatar draws over its
        // centre and only the border shows around it.
        header->insertSubviewBelow(avatarImage_, avatar.get());
        LayoutConstraintMaker::make(avatarImage_, [&avatar](LayoutConstraintMaker& make) {
            make.top().equalTo(avatar).offset(-kRingWidth);
            make.left().equalTo(avatar).offset(-kRingWidth);
            make.right().equalTo(avatar).offset(kRingWidth);
            make.bottom().equalTo(avatar).offset(kRingWidth);
        });
        avatarImage_->setClipsToBounds(true);
        avatarImage_->layer()->setCornerRadius(kRingRadius);
        avatarImage_->layer()->setBorderWidth(kRingWidth);
        avatarImage_->layer()->setBorderColor(ui::Color::white(1, kRingAlpha));
        avatar->setClipsToBounds(true);
        avatar->layer()->setCornerRadius(kAvatarRadius);
    }
    // The table takes its rows from entryAt's two sections, and a zero-size footer view ends it
    // after the last entry.
    if (auto table = tableview()) {
        table->setTableFooterView(ui::View::make(ui::Rect{}));
        auto self = weakSelf<MineViewController>();
        table->setDataSource(self);
        table->setTableDelegate(self);
    }
    auto self = weakSelf<MineViewController>();
    // Tapping the avatar opens the own profile screen, as a tap on the header does (see
    // viewDidLoad).
    auto openProfile = [self](ui::GestureRecognizer&) {
        if (auto screen = self.lock()) screen->editUserInfo();
    };
    if (avatar) {
        avatar->setUserInteractionEnabled(true);
        avatar->addGestureRecognizer(ui::TapGestureRecognizer::make(openProfile));
    }
    // Each private message refreshes the corner icon for as long as the screen lives.
    foundation::NotificationCenter::defaultCenter().addObserver(
        self, shell::C2CMessagesNotification, [self](const foundation::Notification&) {
            if (auto screen = self.lock()) screen->refreshMessageButton();
        });
}

void MineViewController::viewDidLoad() {
    shell::BaseViewController::viewDidLoad();
    view()->setBackgroundColor(backgroundColor());
    setBackButton(false);
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setBackBarButtonItem(nullptr);
    auto self = weakSelf<MineViewController>();
    auto openProfile = [self](ui::GestureRecognizer&) {
        if (auto screen = self.lock()) screen->editUserInfo();
    };
    // A tap anywhere on the header that no control takes opens the own profile.
    for (const std::shared_ptr<ui::View>& view : {headerView(), std::shared_ptr<ui::View>(editNameImageView())}) {
        if (!view) continue;
        view->setUserInteractionEnabled(true);
        view->addGestureRecognizer(ui::TapGestureRecognizer::make(openProfile));
    }
    if (auto table = tableview()) table->setTableFooterView(ui::View::make(ui::Rect{}));
}

void MineViewController::viewWillAppear(bool animated) {
    shell::BaseViewController::viewWillAppear(animated);
    // The red header is the top of this screen; the screens it pushes show the bar again.
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true, animated);
    // Runs on every appearance, so returning from a pushed screen refetches the record and the
    // unread state.
    configureUserInfo();
    refreshMessageButton();
}

void MineViewController::viewWillDisappear(bool animated) {
    shell::BaseViewController::viewWillDisappear(animated);
    // Undoes viewWillAppear's hiding before the next screen shows.
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, animated);
}

// --- the header -----------------------------------------------------------------------------

void MineViewController::configureUserInfo() {
    // Each fetch takes a number; only the answer of the latest one, fetch_, changes the header.
    const std::uint64_t fetch = ++fetch_;
    auto self = weakSelf<MineViewController>();
    api::WebClient::sharedClient().getUserInfo(
        shell::QVAPPSingleton::instance().currentLoginUserId(),
        [self, fetch](const api::Task&, const std::optional<shell::UserInfo>& info) {
            // Success block: a reply without a record falls back to the stored record in
            // onUserInfo.
            if (auto screen = self.lock()) screen->onUserInfo(fetch, info);
        },
        [self, fetch](const std::optional<std::string>&) {
            // Failure block: shows the session's stored record instead.
            if (auto screen = self.lock()) screen->showStoredRecord(fetch);
        });
}

void MineViewController::onUserInfo(std::uint64_t fetch, const std::optional<shell::UserInfo>& info) {
    // A refusal or a reply without a record keeps to what the session knows, as a failure does.
    if (!info) return showStoredRecord(fetch);
    // For example, two appearances start fetches 1 and 2. If fetch 1's reply lands after fetch 2
    // started, fetch_ is 2 and the reply is dropped.
    if (fetch != fetch_) return;
    setBaseWithUserInfo(*info);
}

void MineViewController::showStoredRecord(std::uint64_t fetch) {
    if (fetch != fetch_) return;
    // With no stored record, an empty UserInfo fills the header, so unset name and balances show
    // as blank and 0.
    setBaseWithUserInfo(shell::QVAPPSingleton::instance().currentLoginUserInfo().value_or(shell::UserInfo{}));
}

std::string MineViewController::chectQCodeStr(const std::optional<std::string>& text) {
    // No value and an empty string both give 0; any other text is returned as it is.
    return text && !text->empty() ? *text : "0";
}

double MineViewController::nameLabelWidthFor(const std::string& name) {
    const double measured =
        widgets::StringSize::textSizeWithFont(name, ui::Font::systemFont(kNameFontSize), ui::Size{}).width;
    // Measured width plus padding, capped. For example, a name measuring 40 pt gets 40 +
    // kNamePadding, unless that exceeds kNameMaxWidth.
    return std::min(kNameMaxWidth, measured + kNamePadding);
}

void MineViewController::setBaseWithUserInfo(const shell::UserInfo& info) {
    // A missing avatar gives setHeader an empty string.
    if (auto avatar = imgAvatar()) shell::ImageViewAvatar::setHeader(avatar, info.avatar.value_or(""));
    const std::string name = info.name.value_or("");
    if (auto label = nameLabel()) label->setText(name);
    // Narrows the label to its text so the gender and edit marks sit right after the name.
    if (auto width = nameLabelWidth()) width->setConstant(nameLabelWidthFor(name));
    if (auto label = qMoneyLabel()) label->setText(kPointsFormat + chectQCodeStr(info.quenvoxcurrencyCount));
    if (auto label = cashLabel()) label->setText(kCashFormat + chectQCodeStr(info.cashAccountCount));
    if (auto label = levelLabel()) label->setText(kLevelPrefix + std::to_string(info.level));
    if (auto label = followerLabel()) label->setText(std::to_string(info.followingCount));
    if (auto label = fansLabel()) label->setText(std::to_string(info.followerCount));
    if (auto gender = genderButton()) {
        // Gender 1 gets kManImage; any other value gets kWomanImage.
        gender->setBackgroundImage(ui::Image::named(info.gender == 1 ? kManImage : kWomanImage));
    }
}

void MineViewController::refreshMessageButton() {
    if (auto button = messageButton()) {
        // The icon is chosen from the IM client's unread state on each call; nothing is cached.
        button->setImage(ui::Image::named(shell::ImClientExtension::hasNoRead() ? kUnreadImage : kReadImage));
    }
}

// --- actions --------------------------------------------------------------------------------

std::shared_ptr<ui::ViewController> MineViewController::makeScreen(const std::string& name) {
    // These three screens are built by their own make(); any other name goes to the screen
    // registry.
    if (name == InviteViewController::kClassName) return InviteViewController::make();
    if (name == SettingViewController::kClassName) return SettingViewController::make();
    if (name == LivingRemindViewController::kClassName) return LivingRemindViewController::make();
    return shell::ScreenRegistry::make(name);
}

void MineViewController::push(const std::string& screenName) {
    // Without a navigation controller, nothing is built or pushed.
    if (auto nav = navigationController()) nav->pushViewController(makeScreen(screenName), true);
}

// Each action pushes one screen, by name.
void MineViewController::editUserInfo() { push(shell::ScreenRegistry::kUserInfo); }
void MineViewController::pushInviteAction() { push(InviteViewController::kClassName); }
void MineViewController::pushRechargeAction() { push(shell::ScreenRegistry::kRechargeQMoney); }
void MineViewController::pushMyFocusAction() { push(shell::ScreenRegistry::kMyFocus); }
void MineViewController::pushMyPurse() { push(shell::ScreenRegistry::kMyPurse); }
void MineViewController::pushMyFans() { push(shell::ScreenRegistry::kFans); }
void MineViewController::showSettingViewController() { push(SettingViewController::kClassName); }
void MineViewController::messageAction() { push(shell::ScreenRegistry::kMessageRecord); }

// --- the entry table ------------------------------------------------------------------------

const MineViewController::Entry* MineViewController::entryAt(const ui::IndexPath& path) {
    // Negative rows, rows past a section's end and sections other than 0 and 1 give null, which
    // callers treat as no entry.
    if (path.row < 0) return nullptr;
    const auto row = static_cast<std::size_t>(path.row);
    if (path.section == 0 && row < kFirstSection.size()) return &kFirstSection[row];
    if (path.section == 1 && row < kSecondSection.size()) return &kSecondSection[row];
    return nullptr;
}

long MineViewController::numberOfRowsInSection(ui::TableView&, long section) {
    // Sections past 1 have no rows.
    if (section == 0) return static_cast<long>(kFirstSection.size());
    return section == 1 ? static_cast<long>(kSecondSection.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> MineViewController::cellForRowAtIndexPath(ui::TableView&,
                                                                             const ui::IndexPath& path) {
    // A new cell on each call, with a disclosure arrow and no selection highlight; a path that
    // entryAt rejects gets an untitled cell.
    auto cell = ui::TableViewCell::make(ui::TableViewCell::Style::Default, kCellId);
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    cell->setAccessoryType(ui::TableViewCell::AccessoryType::DisclosureIndicator);
    cell->textLabel()->setFont(ui::Font::systemFont(kTitleFontSize));
    if (const Entry* entry = entryAt(path)) cell->textLabel()->setText(entry->title);
    return cell;
}

std::optional<double> MineViewController::heightForHeaderInSection(ui::TableView&, long section) {
    // Section 0 has no header, so its entries sit at the table's top; later sections get
    // kSecondHeaderHeight of page colour.
    return section == 0 ? 0 : kSecondHeaderHeight;
}

std::shared_ptr<ui::View> MineViewController::viewForHeaderInSection(ui::TableView&, long) {
    // A plain page-coloured view whose height comes from heightForHeaderInSection.
    auto header = ui::View::make();
    header->setBackgroundColor(sectionHeaderColor());
    return header;
}

void MineViewController::viewDidLayoutSubviews() {
    shell::BaseViewController::viewDidLayoutSubviews();
    // Separators run the full width.
    if (auto table = tableview()) {
        table->setSeparatorInset({});
        table->setLayoutMargins({});
    }
}

void MineViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) {
    // Cells also get zero insets and margins, so their separators match the table's.
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

void MineViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    // Deselects with animation, then pushes the entry's screen by name.
    table.deselectRow(path, true);
    if (const Entry* entry = entryAt(path)) push(entry->screen);
}

void MineViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    // Offsets above the top are clamped to 0, so the table never moves down past its first row.
    if (scroll.contentOffset().y < 0) scroll.setContentOffset({0, 0});
}

}  // namespace profile
