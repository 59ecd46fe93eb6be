#pragma once

// GiftCollectionViewCell: one kind of gift received, a tile of the received-gifts grid: the
// gift's picture, "X<count>" and its name.
//
// Built from the interface layout "GiftCollectionViewCell" (registerLayout, with the wallet's
// screen layouts); a grid registers it under cellReuseIdentifier() "GiftCollectionViewCellID".
// Its outlets, held weakly, are iconImageView, countLabel and nameLabel, each carrying its name
// as accessibility id. Loading gives the icon its frame: clipped, with a border of one device
// pixel in the theme colour.
//
// Main thread only.

#include <memory>
#include <string>

#include "models/live/GiftRecord.h"
#include "ui/CollectionViewCell.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutObject.h"

namespace wallet {

class GiftCollectionViewCell : public ui::CollectionViewCell, public ui::LayoutObject {
    QV_VIEW_CLASS(GiftCollectionViewCell, ui::CollectionViewCell)

public:
    static constexpr const char* kLayoutName = "GiftCollectionViewCell";
    static constexpr double kIconSide = 50;

    static std::string cellReuseIdentifier() { return std::string(kLayoutName) + "ID"; }
    static void registerLayout();
    static void unregisterLayout();
    // The image address of a server-relative gift path: "http://" + the server + path.
    static std::string imageUrl(const std::string& giftUrl);

    explicit GiftCollectionViewCell(const ui::Rect& frame = {});

    std::shared_ptr<ui::ImageView> iconImageView() const { return outlet<ui::ImageView>("iconImageView"); }
    std::shared_ptr<ui::Label> countLabel() const { return outlet<ui::Label>("countLabel"); }
    std::shared_ptr<ui::Label> nameLabel() const { return outlet<ui::Label>("nameLabel"); }

    // Fills the tile: the picture from the server (none and nothing asked without a path, so a
    // reused tile never shows an earlier gift's), "X<giftCount>" and the name.
    void configureCellWithGift(const live::GiftRecord& gift);

    void awakeFromNib() override;
};

}  // namespace wallet
