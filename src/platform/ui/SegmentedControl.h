#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Control.h"
#include "ui/Font.h"

namespace ui {

// A row of equally wide titled segments, at most one selected.
//
// selectedSegmentIndex is kNoSegment (-1) when nothing is selected; setting
// it in code (out of range reads as kNoSegment) sends nothing. A tap on a
// segment other than the selected one selects it and sends ValueChanged.
// Removing the selected segment clears the selection. The tint colour
// (View::tintColor) draws the frame and the selected segment; the font is
// the titles' font.
class SegmentedControl : public Control {
    QV_VIEW_CLASS(SegmentedControl, Control)
public:
    static constexpr int kNoSegment = -1;

    static std::shared_ptr<SegmentedControl> make(std::vector<std::string> items = {}, const Rect& frame = {}) {
        return foundation::Object::create<SegmentedControl>(std::move(items), frame);
    }
    explicit SegmentedControl(std::vector<std::string> items = {}, const Rect& frame = {});

    int numberOfSegments() const { return static_cast<int>(items_.size()); }
    const std::vector<std::string>& items() const { return items_; }
    // "" out of range.
    std::string titleForSegment(int index) const;
    void setTitle(std::string title, int index);
    // Clamped to [0, count].
    void insertSegment(std::string title, int index);
    void removeSegment(int index);
    void removeAllSegments();

    int selectedSegmentIndex() const { return selected_; }
    void setSelectedSegmentIndex(int index);

    const Font& font() const { return font_; }
    void setFont(const Font& f) { font_ = f; setNeedsDisplay(); }
    // The title colour of unselected segments; none: the tint colour.
    std::optional<Color> titleColor() const { return titleColor_; }
    void setTitleColor(std::optional<Color> c) { titleColor_ = c; setNeedsDisplay(); }

    // A segment's rectangle in the control's bounds.
    Rect rectForSegment(int index) const;
    // The segment under a point in the control's bounds, or kNoSegment.
    int segmentAt(Point point) const;

    bool beginTracking(const Touch& touch) override;
    // A rounded frame in the tint colour, the selected segment filled with it, thin dividers,
    // and each title centred in its segment (white on the selected one).
    void drawRect(const Rect& rect) override;
    std::string displayedText() const override;
    void appendDebugProperties(DebugProperties& out) const override;

private:
    std::vector<std::string> items_;
    int selected_ = kNoSegment;
    int touched_ = kNoSegment;
    Font font_ = Font::systemFont(13);
    std::optional<Color> titleColor_;
};

}  // namespace ui
