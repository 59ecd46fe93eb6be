#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "live/PersonalAlertDelegate.h"
#include "live/RoomDialogSeam.h"
#include "models/shell/UserBaseInfo.h"
#include "ui/LayoutObject.h"

namespace ui {
class Button;
class ImageView;
class Label;
class LayoutConstraint;
}  // namespace ui

namespace live {

// The user card of the live rooms: avatar, name, gender, level, public number, location,
// signature, follow counts, and the actions follow, home page, private chat, report and (in the
// host's room) mute. There is one card for the whole process, reused for every user and every
// room: each opening gives it the user, the room's role and the room that answers its actions.
//
// The card follows by itself ("已关注" afterwards; it never unfollows); every other action only
// tells the delegate, and close tells it and then leaves. A follow reply that arrives after the
// card moved on to another user changes nothing. Touches on the card's background stop at the
// card: they never reach the room behind it.
//
// Built from the interface layout "PersonalAlert" (registered on first load); outlets are weak
// and carry their names as accessibility ids. Main thread only.
class PersonalAlert : public RoomUserCard, public ui::LayoutObject {
    QV_VIEW_CLASS(PersonalAlert, RoomUserCard)

public:
    static constexpr const char* kLayoutName = "PersonalAlert";
    static constexpr double kWidth = 280;
    static constexpr double kHeight = 380;

    static constexpr const char* kFollowTitle = "+关注";
    static constexpr const char* kFollowedTitle = "已关注";
    static constexpr const char* kAlreadyFollowedToast = "您已经关注了他";
    static constexpr const char* kNoLocation = "来自火星";
    static constexpr const char* kManImage = "man-red";
    static constexpr const char* kWomanImage = "woman-red";
    // Where the private-chat button starts and how far the mute button ends before the card's
    // right edge, in the host's room and in a viewer's (there the mute button is out of the card).
    static constexpr double kHostPrivateLeft = 10;
    static constexpr double kHostMuteTrailing = 10;
    static constexpr double kViewerPrivateLeft = 55;
    static constexpr double kViewerMuteTrailing = -35;
    static constexpr std::int64_t kHostRoom = 0;

    // The process-wide card, made on first use.
    static const std::shared_ptr<PersonalAlert>& sharedAlert();
    // Tests: the next sharedAlert is a new card.
    static void resetShared();
    static void registerLayout();

    explicit PersonalAlert(const ui::Rect& frame = {});

    std::shared_ptr<ui::View> circularView() const;
    std::shared_ptr<ui::ImageView> userIcon() const;
    std::shared_ptr<ui::Label> userName() const;
    std::shared_ptr<ui::ImageView> sex() const;
    std::shared_ptr<ui::Label> levelLabel() const;
    std::shared_ptr<ui::Label> signLabel() const;
    std::shared_ptr<ui::Label> locationLabel() const;
    std::shared_ptr<ui::Label> attentionLabel() const;
    std::shared_ptr<ui::Label> fansLabel() const;
    std::shared_ptr<ui::Button> attentionBtn() const;
    std::shared_ptr<ui::Button> homePageBtn() const;
    std::shared_ptr<ui::Button> privateLetterBtn() const;
    std::shared_ptr<ui::Button> replyBtn() const;
    std::shared_ptr<ui::Button> shutUpButton() const;
    std::shared_ptr<ui::LayoutConstraint> privateButtonLeft() const;
    // Its constant is minus the mute button's trailing offset (its right edge sits at the card's
    // width minus the offset).
    std::shared_ptr<ui::LayoutConstraint> shutUpButtonRight() const;
    std::shared_ptr<ui::Label> IDLabel() const;
    std::shared_ptr<ui::Button> closeButton() const;
    std::shared_ptr<ui::Button> reportButton() const;

    std::shared_ptr<PersonalAlertDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PersonalAlertDelegate> delegate) override { delegate_ = std::move(delegate); }
    std::int64_t liveType() const { return liveType_; }
    const std::optional<shell::UserBaseInfo>& userBaseInfo() const { return userBaseInfo_; }

    // --- the room's use
    void setUserBaseInfo(const shell::UserBaseInfo& info) override;
    void setLiveType(std::int64_t type) override;
    // Adds the card to `view` unless the view already holds a card among its direct subviews.
    void showToView(const std::shared_ptr<ui::View>& view) override;
    void hidden() override;
    bool isShowing() const override { return superview() != nullptr; }

    // --- actions of the layout's buttons
    void disMiss();
    void report();
    void attentionBtnClick();
    void homePageBtnClick();
    void privateLatterBtn();
    void shutUpAction();
    void replyBtnClick() {}

    void awakeFromNib() override;

    // The background keeps its touches.
    void touchesBegan(const ui::TouchSet& touches) override;
    void touchesMoved(const ui::TouchSet& touches) override;
    void touchesEnded(const ui::TouchSet& touches) override;
    void touchesCancelled(const ui::TouchSet& touches) override;

private:
    template <class Tell>
    void tell(Tell tell);
    void onFollowed(const std::optional<std::string>& userId);
    void onFollowFailed(const std::optional<std::string>& userId, const std::optional<std::string>& msg);
    bool stillShows(const std::optional<std::string>& userId) const;

    std::weak_ptr<PersonalAlertDelegate> delegate_;
    std::int64_t liveType_ = 1;
    std::optional<shell::UserBaseInfo> userBaseInfo_;
};

}  // namespace live
