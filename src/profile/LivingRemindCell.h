#pragma once

// LivingRemindCell: a live-start reminder row: the user's round avatar, name and an on/off
// switch (outlets avatarImageView, nameLabel, switchView, each also its view's accessibility
// id). From the interface layout "LivingRemindCell", registered and dequeued as
// "LivingRemindCellId".
//
// The cell is its switch's delegate from the start. The switch reports every finished move,
// its own as well as the user's, so the cell records in switchOn the position of each move it
// makes itself (the switch's move to off when it is made, the colours set at load, each fill)
// and only a user's move makes the switch's position differ from it: that one runs
// switchClickAction with the new position, once the switch reports it (a report overtaken by a
// later move is let go). A user's move whose report has not come when the cell is handed out
// again is sent then, for the row it was made on.
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "models/profile/NoticeUser.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutObject.h"
#include "ui/TableViewCell.h"
#include "widgets/RLKSwitch.h"
#include "widgets/RLKSwitchDelegate.h"

namespace profile {

class LivingRemindCell : public ui::TableViewCell, public ui::LayoutObject, public widgets::RLKSwitchDelegate {
    QV_VIEW_CLASS(LivingRemindCell, ui::TableViewCell)

public:
    static constexpr const char* kLayoutName = "LivingRemindCell";
    static constexpr double kHeight = 63;

    static std::string reuseIdentifier() { return std::string(kLayoutName) + "Id"; }
    static void registerLayout();
    static void unregisterLayout();

    explicit LivingRemindCell(Style style = Style::Default, std::string reuseIdentifier = {});

    std::shared_ptr<ui::ImageView> avatarImageView() const { return outlet<ui::ImageView>("avatarImageView"); }
    std::shared_ptr<ui::Label> nameLabel() const { return outlet<ui::Label>("nameLabel"); }
    std::shared_ptr<widgets::RLKSwitch> switchView() const { return outlet<widgets::RLKSwitch>("switchView"); }

    const std::optional<NoticeUser>& user() const { return user_; }
    // The position of the switch's last move made by the cell itself, or of the user's last
    // move it has handled.
    bool switchOn() const { return switchOn_; }
    // Whether the row has been filled: only a filled row sends.
    bool canSelect() const { return canSelect_; }
    // Run with the new position for each move of the user; set before setUser.
    std::function<void(bool on)> switchClickAction;

    // Fills the row with `user` and moves the switch to `on` (animated), sending nothing.
    void setUser(const NoticeUser& user, bool on = true);
    // Moves the switch to `on` as the cell's own move (a refused change moving back).
    void showPosition(bool on);

    void awakeFromNib() override;
    void prepareForReuse() override;

private:
    void switchReported(widgets::RLKSwitch& sender, bool on);
    // Runs the action for a move of the user the switch shows but has not reported yet.
    void sendPendingMove();

    std::optional<NoticeUser> user_;
    bool switchOn_ = false;
    bool canSelect_ = false;
};

}  // namespace profile
