#pragma once

// CharmRankCell: what the two rows of a charm rank share: the place "NO.<rankValue>", the
// avatar that opens the sender's page (avatarClickBlock with the user id), the name, the level
// "Lv.<levelCount>", the gender picture ("woman-red" for 0, "man-red" otherwise) and the charm
// line, which each row writes its own way (charmText). Outlets are found by name
// (NOLabel, avatarImageView, nameLabel, genderImageView, levelLabel, charmLabel), each also
// the view's accessibility id.
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "models/browse/CharmUser.h"
#include "ui/AttributedString.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutObject.h"
#include "ui/TableViewCell.h"

namespace browse {

class CharmRankCell : public ui::TableViewCell, public ui::LayoutObject {
    QV_VIEW_CLASS(CharmRankCell, ui::TableViewCell)

public:
    static constexpr const char* kWomanImage = "woman-red";
    static constexpr const char* kManImage = "man-red";

    explicit CharmRankCell(Style style = Style::Default, std::string reuseIdentifier = {});

    std::shared_ptr<ui::Label> NOLabel() const { return outlet<ui::Label>("NOLabel"); }
    std::shared_ptr<ui::ImageView> avatarImageView() const { return outlet<ui::ImageView>("avatarImageView"); }
    std::shared_ptr<ui::Label> nameLabel() const { return outlet<ui::Label>("nameLabel"); }
    std::shared_ptr<ui::ImageView> genderImageView() const { return outlet<ui::ImageView>("genderImageView"); }
    std::shared_ptr<ui::Label> levelLabel() const { return outlet<ui::Label>("levelLabel"); }
    std::shared_ptr<ui::Label> charmLabel() const { return outlet<ui::Label>("charmLabel"); }

    const std::optional<CharmUser>& charmUser() const { return charmUser_; }
    void setCharmUser(const CharmUser& user);

    std::function<void(const std::string& userId)> avatarClickBlock;
    void avatarClickAction();

    void awakeFromNib() override;

    // "%.1f" and "%lf" of a charm value.
    static std::string oneDecimal(double value);
    static std::string sixDecimals(double value);

protected:
    // The row's own part of the fill: the avatar and the charm line.
    virtual void showAvatar(const CharmUser& user) = 0;
    virtual ui::AttributedString charmText(const CharmUser& user) const = 0;

    // Adds the shared outlets' views to `cell` in `builder` (frames as given), the avatar last.
    struct Frames {
        ui::Rect no, avatar, name, gender, level, charm;
    };
    static void addOutlets(ui::LayoutBuilder& builder, const std::shared_ptr<CharmRankCell>& cell, const Frames& frames);

private:
    std::optional<CharmUser> charmUser_;
};

}  // namespace browse
