#pragma once

// MyBankCardTableViewCell: the one row of the bank card screen, a card-shaped background
// (btnBg, corner radius 5, clipped) showing either the bound card or the add row. From the
// interface layout "MyBankCardTableViewCell" (registered on first use), dequeued as
// "MyBankCardTableViewCellId"; outlets btnBg, imgIcon, lblCardNo, lblType, lblName (each also
// its view's accessibility id). The background takes no touches, so a tap selects the row.
//
// - configCardInfo(card): the four card views on "#2d5bc2": the bank's icon (bankIconUrl
//   through the app's image loader), the number masked by ToolMethod::turnBankCardId (the
//   number is never shown in the clear), "储蓄卡" and the bank's name; the add views hidden.
// - configAsAddCard(): the four card views hidden, on "#9c9c9c": the image "addIcon" centred on
//   the background and "添加银行卡" (12 pt, centred, as wide as the background, its bottom
//   22 pt above the background's bottom). Both add views are made on first use and shown
//   again later.
//
// It is a SwipeActionCell: the screen gives it its "删除" button while it shows a card and
// decides, as its swipe delegate, whether a swipe may open it.
//
// Main thread only.

#include <memory>
#include <string>

#include "models/wallet/MyBankCardInfoModel.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutObject.h"
#include "ui/SwipeActionCell.h"

namespace wallet {

class MyBankCardTableViewCell : public ui::SwipeActionCell, public ui::LayoutObject {
    QV_VIEW_CLASS(MyBankCardTableViewCell, ui::SwipeActionCell)

public:
    static constexpr const char* kLayoutName = "MyBankCardTableViewCell";
    static constexpr const char* kReuseIdentifier = "MyBankCardTableViewCellId";
    static constexpr double kHeight = 135;
    static constexpr const char* kCardColor = "#2d5bc2";
    static constexpr const char* kAddColor = "#9c9c9c";
    static constexpr const char* kCardType = "储蓄卡";
    static constexpr const char* kAddNotice = "添加银行卡";
    static constexpr const char* kAddIcon = "addIcon";
    static constexpr double kCornerRadius = 5;
    static constexpr double kAddNoticeFontSize = 12;
    static constexpr double kAddNoticeBottom = 22;

    static std::string cellWithReuseIdentifier() { return kReuseIdentifier; }
    // Registers the layout unless the registry has it already.
    static void ensureLayout();
    static void registerLayout();
    static void unregisterLayout();

    explicit MyBankCardTableViewCell(Style style = Style::Default, std::string reuseIdentifier = {});

    std::shared_ptr<ui::Button> btnBg() const { return outlet<ui::Button>("btnBg"); }
    std::shared_ptr<ui::ImageView> imgIcon() const { return outlet<ui::ImageView>("imgIcon"); }
    std::shared_ptr<ui::Label> lblCardNo() const { return outlet<ui::Label>("lblCardNo"); }
    std::shared_ptr<ui::Label> lblType() const { return outlet<ui::Label>("lblType"); }
    std::shared_ptr<ui::Label> lblName() const { return outlet<ui::Label>("lblName"); }
    // Null until the add row was first shown.
    const std::shared_ptr<ui::Label>& lblAddNotice() const { return lblAddNotice_; }
    const std::shared_ptr<ui::ImageView>& imgAddIcon() const { return imgAddIcon_; }

    void configCardInfo(const MyBankCardInfoModel& card);
    void configAsAddCard();

    void awakeFromNib() override;

private:
    void showCardViews(bool show);
    void makeAddViews();

    std::shared_ptr<ui::Label> lblAddNotice_;
    std::shared_ptr<ui::ImageView> imgAddIcon_;
};

}  // namespace wallet
