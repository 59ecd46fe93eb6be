#pragma once

namespace ui {

class PickerView;

// Supplies a picker's shape: its wheels and the rows on each.
class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView& picker) = 0;
    virtual int numberOfRowsInComponent(PickerView& picker, int component) = 0;
};

}  // namespace ui
