#pragma once

#include <memory>
#include <string>

#include "models/live/GiftInRoomRecord.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutObject.h"
#include "ui/TableViewCell.h"

namespace live {

// One row of the room's received gifts: the gift's picture (square), its count ("X3"), the
// sender's round avatar and name. The picture's address is used as the record gives it.
//
// Built from the interface layout "ReceivedGiftsCell" (registered on first load); its reuse
// identifier is "ReceivedGiftsCellId"; the outlets giftIconImageView, giftCountLabel,
// avatarImageView and nameLabel are weak. Main thread only.
class ReceivedGiftsCell : public ui::TableViewCell, public ui::LayoutObject {
    QV_VIEW_CLASS(ReceivedGiftsCell, ui::TableViewCell)

public:
    static constexpr const char* kLayoutName = "ReceivedGiftsCell";
    static constexpr const char* kCountFormat = "X%zd";
    static constexpr double kIconSide = 44;
    static constexpr double kAvatarSide = 36;
    static constexpr double kMargin = 15;
    static constexpr double kFontSize = 14;

    static void registerLayout();
    static void unregisterLayout();
    static std::string reuseIdentifier();
    explicit ReceivedGiftsCell(const std::string& reuseIdentifier = {});

    std::shared_ptr<ui::ImageView> giftIconImageView() const { return outlet<ui::ImageView>("giftIconImageView"); }
    std::shared_ptr<ui::Label> giftCountLabel() const { return outlet<ui::Label>("giftCountLabel"); }
    std::shared_ptr<ui::ImageView> avatarImageView() const { return outlet<ui::ImageView>("avatarImageView"); }
    std::shared_ptr<ui::Label> nameLabel() const { return outlet<ui::Label>("nameLabel"); }

    const GiftInRoomRecord& record() const { return record_; }
    void setRecord(const GiftInRoomRecord& record);

    void layoutSubviews() override;

private:
    GiftInRoomRecord record_;
};

}  // namespace live
