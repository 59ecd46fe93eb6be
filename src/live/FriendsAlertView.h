#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/profile/FocusUser.h"
#include "ui/ScrollViewDelegate.h"
#include "ui/View.h"

namespace ui {
class Label;
class PageControl;
class ScrollView;
}

namespace live {

class FriendsView;

// The host's friends pop-up: the users the host follows, eight to a page (four columns, two
// rows) on a horizontally paging scroll view under the title "好友", with page dots below.
//
// loadAllFriends asks for the first page of the signed-in user's follow list (everyone, live or
// not); the answer fills the pages, a failure toasts on the pop-up, which stays open and
// empty. N users make floor(N / 8) + 1 pages, so a full last page is followed by an empty one.
// A tap on a user's tile calls the avatar block with that user's id.
//
// Main thread only.
class FriendsAlertView : public ui::View, public ui::ScrollViewDelegate {
    QV_VIEW_CLASS(FriendsAlertView, ui::View)

public:
    using AvatarClick = std::function<void(const std::string& userId)>;

    static constexpr const char* kTitle = "好友";
    static constexpr const char* kTitleColor = "282828";
    static constexpr const char* kLineColor = "9c9c9c";
    static constexpr double kHeight = 200;
    static constexpr double kPresentedHeight = 206;
    static constexpr double kTitleHeight = 42;
    static constexpr double kBottomGap = 15;
    static constexpr double kColumnGap = 15;
    static constexpr int kPerPage = 8;
    static constexpr int kColumns = 4;
    static constexpr long kTileTagBase = 1000;
    // The follow list asked for: the users one follows, live or not, first page.
    static constexpr const char* kFollowingType = "0";
    static constexpr const char* kAnyLive = "false";

    // A pop-up at the bottom of the screen (0, H - 200, W, 200).
    static std::shared_ptr<FriendsAlertView> make(AvatarClick avatarClickBlock);
    FriendsAlertView(const ui::Rect& frame, AvatarClick avatarClickBlock);

    const std::vector<profile::FocusUser>& users() const { return users_; }
    // Shows `users`, replacing what was shown.
    void setUsers(std::vector<profile::FocusUser> users);
    void loadAllFriends();

    // The tap on a tile (tag 1000 + its index).
    void friendViewAction(long tag);

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::PageControl>& page() const { return page_; }
    const std::vector<std::shared_ptr<FriendsView>>& tiles() const { return tiles_; }

    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

protected:
    void didCreate() override;

private:
    void onFriends(const std::vector<profile::FocusUser>& users);
    void onFailed(const std::optional<std::string>& msg);
    void followPage();

    AvatarClick avatarClickBlock_;
    std::vector<profile::FocusUser> users_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::PageControl> page_;
    std::vector<std::shared_ptr<FriendsView>> tiles_;
};

}  // namespace live
