#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/PickerViewDataSource.h"
#include "ui/PickerViewDelegate.h"
#include "ui/View.h"

namespace ui {

class GraphicsContext;

// A set of wheels (components), each a list of titled rows with one selected.
//
// The row counts are read from the data source on first use and again by
// reloadAllComponents / reloadComponent; between reloads the picker answers
// from what it read. Titles are asked of the delegate each time.
//
// Selection: a wheel with rows always has one selected (row 0 at first); a
// wheel with no rows has none and answers -1. A reload keeps a wheel's row
// when it still exists, moves it to the last row when the wheel shrank past
// it, and to 0 when an empty wheel gained rows. selectRow in code ignores a
// row or component out of range and tells the delegate nothing; a wheel the
// user moved (moveWheel) settles on a row and tells didSelectRow.
class PickerView : public View {
    QV_VIEW_CLASS(PickerView, View)
public:
    static constexpr double kDefaultHeight = 216;
    static constexpr double kRowHeight = 32;

    static std::shared_ptr<PickerView> make(const Rect& frame = {}) {
        return foundation::Object::create<PickerView>(frame);
    }
    explicit PickerView(const Rect& frame = {});

    std::shared_ptr<PickerViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<PickerViewDataSource> d);
    std::shared_ptr<PickerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PickerViewDelegate> d) { delegate_ = std::move(d); }

    int numberOfComponents() const;
    // 0 for a component out of range.
    int numberOfRowsInComponent(int component) const;
    // The delegate's title; "" with no delegate or out of range.
    std::string titleForRow(int row, int component) const;

    // -1 when the wheel has no rows (or the component is out of range).
    int selectedRowInComponent(int component) const;
    void selectRow(int row, int component, bool animated = false);
    // Whether the last selectRow that changed something was animated.
    bool lastSelectionAnimated() const { return lastAnimated_; }

    void reloadAllComponents();
    void reloadComponent(int component);

    // What a user's flick does once the wheel settles: the row (clamped to
    // the wheel) becomes selected and the delegate hears didSelectRow, even
    // when the wheel settles where it was. Nothing happens on an empty or
    // missing wheel.
    void moveWheel(int component, int row);

    // Each wheel in an equal column: the selected row's title in black between two grey
    // lines across the middle, the rows above and below it in grey, kRowHeight apart.
    void drawRect(const Rect& rect) override;
    // The two grey lines across `bounds` that frame the selected row (`rowHeight` tall, in the
    // middle); wheels of other kinds draw theirs the same.
    static void drawSelectionLines(GraphicsContext& cx, const Rect& bounds, double rowHeight);
    void appendDebugProperties(DebugProperties& out) const override;

private:
    void ensureLoaded() const;
    int readRows(int component) const;

    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    mutable bool loaded_ = false;
    mutable std::vector<int> rows_;
    mutable std::vector<int> selected_;
    bool lastAnimated_ = false;
};

}  // namespace ui
