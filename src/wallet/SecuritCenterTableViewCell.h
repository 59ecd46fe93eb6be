#pragma once

// SecuritCenterTableViewCell: a row of the security centre: a title, a short note after it and
// a value at the right, on white, casting a light shadow (grey, opacity 0.3, radius 1, offset
// (1, 1)). From the interface layout "SecuritCenterTableViewCell", dequeued as
// "SecuritCenterTableViewCellId"; outlets lblTitle, lblDes, lblRight (each also its view's
// accessibility id).
//
// Main thread only.

#include <memory>
#include <string>

#include "ui/Label.h"
#include "ui/LayoutObject.h"
#include "ui/TableViewCell.h"

namespace wallet {

class SecuritCenterTableViewCell : public ui::TableViewCell, public ui::LayoutObject {
    QV_VIEW_CLASS(SecuritCenterTableViewCell, ui::TableViewCell)

public:
    static constexpr const char* kLayoutName = "SecuritCenterTableViewCell";
    static constexpr double kHeight = 55;
    static constexpr double kShadowOpacity = 0.3;
    static constexpr double kShadowRadius = 1;

    static std::string reuseIdentifier() { return std::string(kLayoutName) + "Id"; }
    static void registerLayout();
    static void unregisterLayout();

    explicit SecuritCenterTableViewCell(Style style = Style::Default, std::string reuseIdentifier = {});

    std::shared_ptr<ui::Label> lblTitle() const { return outlet<ui::Label>("lblTitle"); }
    std::shared_ptr<ui::Label> lblDes() const { return outlet<ui::Label>("lblDes"); }
    std::shared_ptr<ui::Label> lblRight() const { return outlet<ui::Label>("lblRight"); }

    // The three texts at once.
    void setTexts(const std::string& title, const std::string& des, const std::string& right);
};

}  // namespace wallet
