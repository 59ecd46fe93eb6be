#pragma once

namespace widgets {

class QJAreaPickerView;

// Hears an area picker; both callbacks are optional.
class QJAreaPickerDelegate {
public:
    virtual ~QJAreaPickerDelegate() = default;
    // After every wheel movement.
    virtual void pickerDidChaneStatus(QJAreaPickerView& /*picker*/) {}
    // When the host confirms the choice.
    virtual void onConfirmClicked(QJAreaPickerView& /*picker*/) {}
};

}  // namespace widgets
