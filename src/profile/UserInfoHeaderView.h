#pragma once

// UserInfoHeaderView: the header of the profile pages (the own profile and another user's):
// the avatar in a translucent ring, the nickname with its gender mark, the level, the numbers
// of followed users and fans, and the live-start reminder label and switch.
//
// It is the interface layout "UserInfoHeaderView" (registerLayout(), done by the registration
// function; load() makes one), screen width x 100; its outlets carry their names as
// accessibility ids: avatarImageView (the ring), genderImageView, nameLabel with its width
// handle nameLabelWidth, levelLabel, followCountLabel, fansCountLabel, notiLabel, switchView.
// The avatar picture itself (avatarImage) is made in code, 4 pt inside the ring.
//
// - setUserInfo(record) keeps the record and fills the views: avatar (not rounded by the
//   loader, placeholder "defaultManIcon", then 31-pt corners), nickname, "Lv.%zd", "关注:%zd",
//   "粉丝:%zd", the gender mark ("man" for any gender but 0, "woman-white" for 0), the name's
//   width (its one-line width at 17 pt, at most 100); and the reminder: switchIsOn becomes the
//   record's isRemained first, then the switch moves there, animated. So when the switch
//   reports that move, its position equals switchIsOn.
// - hiddenUpNoti(hidden) hides or shows the reminder label and switch together (the own page
//   hides them).
// - A tap on the avatar (showPicker) tells the delegate, when it has set the optional
//   userInfoHeaderViewHeaderViewClick; a delegate that leaves it empty hears nothing.
// - The header is its switch's delegate (RLKSwitchDelegate) and sends the live-start reminder
//   for the record's user. The switch reports every finished move, its own ones too (creation,
//   the colours, a fill), so a reported position equal to switchIsOn sends nothing, nor does
//   a report overtaken by a later move (the switch shows another position by then). Any other
//   is a user's move: "/confined/changeLiveStartStatus" {targetUserId, status 1 on / 0 off}
//   goes at once and switchIsOn takes the new position without waiting. Accepted: the toast
//   "已开启开播提醒" / "已关闭开播提醒"; not delivered: "开启开播提醒失败" / "关闭开播提醒失败"
//   (the toast facility's default toast on the view of the screen holding the header).
//   Refused or not delivered, the switch moves back (switchIsOn first, so the move sends
//   nothing) while it still shows the refused position: a user who moved it again keeps that
//   move. Before a record has come there is nobody to send it for: the switch goes back.
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "models/shell/UserInfo.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/LayoutObject.h"
#include "ui/View.h"
#include "widgets/RLKSwitch.h"
#include "widgets/RLKSwitchDelegate.h"

namespace profile {

class UserInfoHeaderView;

// Told about taps on the header's avatar. The header holds it weakly.
class UserInfoHeaderViewDelegate {
public:
    virtual ~UserInfoHeaderViewDelegate() = default;

    // Optional: (the header, its avatar picture). Empty: the tap does nothing.
    std::function<void(UserInfoHeaderView& header, const std::shared_ptr<ui::ImageView>& imageView)>
        userInfoHeaderViewHeaderViewClick;
};

class UserInfoHeaderView : public ui::View, public ui::LayoutObject, public widgets::RLKSwitchDelegate {
    QV_VIEW_CLASS(UserInfoHeaderView, ui::View)

public:
    static constexpr const char* kLayoutName = "UserInfoHeaderView";
    static constexpr double kHeight = 100;
    static constexpr double kRingSide = 70;
    static constexpr double kRingBorderWidth = 4;
    static constexpr double kRingBorderAlpha = 0.2;
    // The avatar lies this far inside the ring.
    static constexpr double kAvatarInset = 4;
    static constexpr double kAvatarCornerRadius = 31;
    static constexpr double kNameFontSize = 17;
    static constexpr double kNameMaxWidth = 100;
    static constexpr const char* kLevelFormat = "Lv.%zd";
    static constexpr const char* kFollowFormat = "关注:%zd";
    static constexpr const char* kFansFormat = "粉丝:%zd";
    static constexpr const char* kManImage = "man";
    static constexpr const char* kWomanImage = "woman-white";
    static constexpr const char* kPlaceholderImage = "defaultManIcon";
    static constexpr const char* kNotiText = "开播提醒";
    // The reminder's toasts, with kReminderOn or kReminderOff.
    static constexpr const char* kReminderChangedFormat = "已%@开播提醒";
    static constexpr const char* kReminderFailedFormat = "%@开播提醒失败";
    static constexpr const char* kReminderOn = "开启";
    static constexpr const char* kReminderOff = "关闭";
    // The switch's colours (hex texts): knob and track on, knob and track off, knob border.
    static constexpr const char* kOnTint = "FFFFFF";
    static constexpr const char* kOnBackground = "F4A19A";
    static constexpr const char* kOffTint = "9c9c9c";
    static constexpr const char* kOffBackground = "F4A19A";
    static constexpr const char* kKnobBorder = "9c9c9c";

    static void registerLayout();
    static void unregisterLayout();
    // A header from the layout (the layout registered first when the registry has none).
    static std::shared_ptr<UserInfoHeaderView> load();

    explicit UserInfoHeaderView(const ui::Rect& frame = {});

    // --- outlets (null when the layout lacks them)
    std::shared_ptr<ui::ImageView> avatarImageView() const { return outlet<ui::ImageView>("avatarImageView"); }
    std::shared_ptr<ui::ImageView> genderImageView() const { return outlet<ui::ImageView>("genderImageView"); }
    std::shared_ptr<ui::Label> nameLabel() const { return outlet<ui::Label>("nameLabel"); }
    std::shared_ptr<ui::LayoutConstraint> nameLabelWidth() const {
        return outlet<ui::LayoutConstraint>("nameLabelWidth");
    }
    std::shared_ptr<ui::Label> levelLabel() const { return outlet<ui::Label>("levelLabel"); }
    std::shared_ptr<ui::Label> followCountLabel() const { return outlet<ui::Label>("followCountLabel"); }
    std::shared_ptr<ui::Label> fansCountLabel() const { return outlet<ui::Label>("fansCountLabel"); }
    std::shared_ptr<ui::Label> notiLabel() const { return outlet<ui::Label>("notiLabel"); }
    std::shared_ptr<widgets::RLKSwitch> switchView() const { return outlet<widgets::RLKSwitch>("switchView"); }
    // The avatar picture inside the ring.
    const std::shared_ptr<ui::ImageView>& avatarImage() const { return avatarImage_; }

    const std::optional<shell::UserInfo>& userInfo() const { return userInfo_; }
    // Keeps the record and fills the header with it.
    void setUserInfo(const shell::UserInfo& info);

    // The reminder position last shown or sent.
    bool switchIsOn() const { return switchIsOn_; }
    void setSwitchIsOn(bool on) { switchIsOn_ = on; }
    // The switch finished a move to `on` (its delegate callback).
    void switchReported(bool on);

    // Hides (true) or shows the reminder label and switch together.
    void hiddenUpNoti(bool hidden);

    std::shared_ptr<UserInfoHeaderViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UserInfoHeaderViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // The avatar tap.
    void showPicker();

    // The name label's width for a name.
    static double nameLabelWidthFor(const std::string& name);

    void awakeFromNib() override;

private:
    void setUpUserInfo(const shell::UserInfo& info);
    void reminderAnswered(bool on, bool accepted);
    void reminderFailed(bool on);
    // Moves the switch back from `refused` while it still shows that position.
    void moveBack(bool refused);

    std::shared_ptr<ui::ImageView> avatarImage_;
    std::optional<shell::UserInfo> userInfo_;
    bool switchIsOn_ = false;
    std::weak_ptr<UserInfoHeaderViewDelegate> delegate_;
};

}  // namespace profile
