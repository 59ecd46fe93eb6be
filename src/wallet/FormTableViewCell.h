#pragma once

// FormTableViewCell: the labelled row of the wallet's forms (the trade-password recovery, the
// add-card form). Built in code, no selection style, dequeued as "FormTableViewCellId".
//
//   | 15 | title (12 pt, as wide as its text) | note (10 pt, light grey, as wide as its text) | 10 | right view | 15 |
//
// configContentView(title, note, rightView) sets both texts and moves the screen's control into
// the row: from 10 pt after the note (after the title when the note is empty) to 15 pt before
// the row's right edge, keeping the control's own height, centred vertically. The cell holds the
// control weakly; a control an earlier configuration placed here that is not handed in again
// leaves the row, so a reused cell shows nothing of another row. Every layout pass places them
// again (the table gives the cell its width after it was configured).
//
// titleFont, once set, is the title's font at once and after every later configuration.
//
// Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

namespace wallet {

class FormTableViewCell : public ui::TableViewCell {
    QV_VIEW_CLASS(FormTableViewCell, ui::TableViewCell)

public:
    static constexpr const char* kReuseIdentifier = "FormTableViewCellId";
    static constexpr double kTitleLeft = 15;
    static constexpr double kTitleFontSize = 12;
    static constexpr double kDescriptionFontSize = 10;
    // Between the note (or the title) and the right view.
    static constexpr double kRightViewGap = 10;
    // Between the right view and the row's right edge.
    static constexpr double kRightMargin = 15;

    static std::string cellWithReuseIdentifier() { return kReuseIdentifier; }
    static std::shared_ptr<FormTableViewCell> make(std::string reuseIdentifier = kReuseIdentifier) {
        return foundation::Object::create<FormTableViewCell>(Style::Default, std::move(reuseIdentifier));
    }
    FormTableViewCell(Style style, std::string reuseIdentifier);

    void configContentView(const std::string& title, const std::string& des,
                           const std::shared_ptr<ui::View>& rView);
    const std::optional<ui::Font>& titleFont() const { return titleFont_; }
    void setTitleFont(const ui::Font& font);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& desLabel() const { return desLabel_; }
    // The control of the last configuration while it lives (null: none).
    std::shared_ptr<ui::View> rightView() const { return rightView_.lock(); }

    void layoutSubviews() override;

private:
    void place();

    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> desLabel_;
    std::weak_ptr<ui::View> rightView_;
    std::optional<ui::Font> titleFont_;
};

}  // namespace wallet
