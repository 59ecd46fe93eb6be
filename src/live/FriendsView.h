#pragma once

#include <memory>
#include <optional>

#include "models/profile/FocusUser.h"
#include "ui/View.h"

namespace ui {
class ImageView;
class Label;
}

namespace live {

// One followed user in the host's friends pop-up: the round avatar on top, the name under it,
// then the level ("Lv.N") beside the gender mark ("man-red", or "woman-red" for gender 0).
// Laid out for the pop-up's tile, (screen width - 75) / 4 wide and about 72 high.
class FriendsView : public ui::View {
    QV_VIEW_CLASS(FriendsView, ui::View)

public:
    static constexpr double kAvatarSide = 36;
    static constexpr const char* kManImage = "man-red";
    static constexpr const char* kWomanImage = "woman-red";

    static std::shared_ptr<FriendsView> make(const ui::Rect& frame);
    explicit FriendsView(const ui::Rect& frame);

    const std::optional<profile::FocusUser>& user() const { return user_; }
    void setUser(const profile::FocusUser& user);

    const std::shared_ptr<ui::ImageView>& avatarImageView() const { return avatarImageView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& levelLabel() const { return levelLabel_; }
    const std::shared_ptr<ui::ImageView>& genderImageView() const { return genderImageView_; }

protected:
    void didCreate() override;

private:
    std::optional<profile::FocusUser> user_;
    std::shared_ptr<ui::ImageView> avatarImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> levelLabel_;
    std::shared_ptr<ui::ImageView> genderImageView_;
};

}  // namespace live
