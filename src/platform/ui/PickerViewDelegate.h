#pragma once

#include <string>

namespace ui {

class PickerView;

// Titles a picker's rows and hears the user's choices.
class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual std::string titleForRow(PickerView& /*picker*/, int /*row*/, int /*component*/) { return {}; }
    // Only a wheel the user moved reports here; selectRow in code does not.
    virtual void didSelectRow(PickerView& /*picker*/, int /*row*/, int /*component*/) {}
};

}  // namespace ui
