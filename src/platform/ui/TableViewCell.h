#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/Label.h"
#include "ui/View.h"

namespace ui {

// A table row's view. Fresh cells are 320 x 44 points (whatever the table's
// row height; the table gives them their row's frame when it places them).
// Subviews go into contentView, which the cell lays out over its bounds less
// the accessory's width; the default style has a textLabel inset 15 points
// inside it.
class TableViewCell : public View {
    QV_VIEW_CLASS(TableViewCell, View)
public:
    enum class Style { Default, Value1, Value2, Subtitle };
    enum class SelectionStyle { None, Blue, Gray, Default };
    enum class AccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };

    static constexpr double kDefaultHeight = 44;
    static constexpr double kDefaultWidth = 320;
    static constexpr double kAccessoryWidth = 33;

    static std::shared_ptr<TableViewCell> make(Style style = Style::Default, std::string reuseIdentifier = {}) {
        return foundation::Object::create<TableViewCell>(style, std::move(reuseIdentifier));
    }
    explicit TableViewCell(Style style = Style::Default, std::string reuseIdentifier = {});

    Style style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // Tables set it on cells they build from a registration.
    void setReuseIdentifier(std::string id) { reuseIdentifier_ = std::move(id); }

    const std::shared_ptr<View>& contentView() const { return contentView_; }
    const std::shared_ptr<Label>& textLabel() const { return textLabel_; }
    // Null in the default style.
    const std::shared_ptr<Label>& detailTextLabel() const { return detailTextLabel_; }

    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    // Shown behind the content while the cell is selected or highlighted
    // (unless the selection style is None).
    const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<View> view);
    SelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(SelectionStyle s) { selectionStyle_ = s; updateSelectedBackground(); }
    AccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(AccessoryType t) { accessoryType_ = t; setNeedsLayout(); }
    // The inset of the separator line: the cell's own once set, else the
    // table's (15 points on the left until a table says otherwise).
    EdgeInsets separatorInset() const { return ownSeparatorInset_.value_or(tableSeparatorInset_); }
    void setSeparatorInset(const EdgeInsets& e);
    // The separator line while the table shows one (null otherwise).
    const std::shared_ptr<View>& separatorView() const { return separatorView_; }
    // Called by the table when it places the cell: whether a separator
    // shows, its colour and the table's inset.
    void applyTableSeparator(bool shown, const Color& color, const EdgeInsets& tableInset);
    EdgeInsets layoutMargins() const { return layoutMargins_; }
    void setLayoutMargins(const EdgeInsets& e) { layoutMargins_ = e; }

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

    // Called before a reused cell is handed out again; resets selection and
    // highlight (subclasses reset their own content and call the base).
    virtual void prepareForReuse();

    void layoutSubviews() override;
    // The texts the cell shows (its labels, buttons and fields that are not
    // hidden and hold text), in reading order: lines top to bottom, left to
    // right within a line, joined by single spaces.
    std::string displayedText() const override;
    void appendDebugProperties(DebugProperties& out) const override;

private:
    void updateSelectedBackground();
    void placeSeparator();

    Style style_;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    SelectionStyle selectionStyle_ = SelectionStyle::Default;
    AccessoryType accessoryType_ = AccessoryType::None;
    std::optional<EdgeInsets> ownSeparatorInset_;
    EdgeInsets tableSeparatorInset_{0, 15, 0, 0};
    std::shared_ptr<View> separatorView_;
    EdgeInsets layoutMargins_{8, 8, 8, 8};
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace ui
