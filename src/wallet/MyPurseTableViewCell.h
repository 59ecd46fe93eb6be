#pragma once

// MyPurseTableViewCell: a row of the wallet home: its icon and, in moneyLabel, the title over
// the value (getAttributedTextWithTitle). From the interface layout "MyPurseTableViewCell",
// dequeued as "MyPurseTableViewCellID"; outlets iconImageView and moneyLabel (each also its
// view's accessibility id).
//
// Main thread only.

#include <memory>
#include <string>

#include "ui/AttributedString.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutObject.h"
#include "ui/TableViewCell.h"

namespace wallet {

class MyPurseTableViewCell : public ui::TableViewCell, public ui::LayoutObject {
    QV_VIEW_CLASS(MyPurseTableViewCell, ui::TableViewCell)

public:
    static constexpr const char* kLayoutName = "MyPurseTableViewCell";
    static constexpr double kHeight = 75;
    static constexpr double kTitleFontSize = 13;
    static constexpr double kMoneyFontSize = 15;
    static constexpr double kLineSpacing = 10;

    static std::string reuseIdentifier() { return std::string(kLayoutName) + "ID"; }
    static void registerLayout();
    static void unregisterLayout();

    // "<title>\n<money>", line spacing 10: the title's first occurrence 13 pt black, the
    // money's first occurrence 15 pt in the theme colour; an empty part gets no style.
    static ui::AttributedString getAttributedTextWithTitle(const std::string& title, const std::string& money);

    explicit MyPurseTableViewCell(Style style = Style::Default, std::string reuseIdentifier = {});

    std::shared_ptr<ui::ImageView> iconImageView() const { return outlet<ui::ImageView>("iconImageView"); }
    std::shared_ptr<ui::Label> moneyLabel() const { return outlet<ui::Label>("moneyLabel"); }
};

}  // namespace wallet
