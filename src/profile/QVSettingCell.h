#pragma once

// QVSettingCell: a settings row with a title on the left and a detail text on the right
// (outlets titleLabel and subLabel, each also its view's accessibility id). It comes from the
// interface layout "QVSettingCell" and is registered and dequeued as "QVSettingCellId"; its
// selection style is none. The settings list and the profile's birth date sheet use it.
//
// Main thread only.

#include <memory>
#include <string>

#include "ui/Label.h"
#include "ui/LayoutObject.h"
#include "ui/TableViewCell.h"

namespace profile {

class QVSettingCell : public ui::TableViewCell, public ui::LayoutObject {
    QV_VIEW_CLASS(QVSettingCell, ui::TableViewCell)

public:
    static constexpr const char* kLayoutName = "QVSettingCell";
    static constexpr const char* kReuseIdentifier = "QVSettingCellId";
    static constexpr double kHeight = 46;

    static std::string reuseIdentifier() { return kReuseIdentifier; }
    static void registerLayout();
    static void unregisterLayout();

    explicit QVSettingCell(Style style = Style::Default, std::string reuseIdentifier = {});

    std::shared_ptr<ui::Label> titleLabel() const { return outlet<ui::Label>("titleLabel"); }
    std::shared_ptr<ui::Label> subLabel() const { return outlet<ui::Label>("subLabel"); }

    void awakeFromNib() override;
};

}  // namespace profile
