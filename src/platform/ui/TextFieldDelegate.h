#pragma once

#include <string_view>

#include "foundation/Utf16.h"

namespace ui {

class TextField;

// Optional callbacks of a text field; every answer defaults to yes. The field
// holds its delegate weakly.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    // Asked before every user edit with the UTF-16 range it replaces; false
    // refuses the edit (the delegate may set the text in code instead).
    virtual bool textFieldShouldChangeCharacters(TextField&, foundation::Utf16Range /*range*/,
                                                 std::string_view /*replacement*/) {
        return true;
    }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    // The return key; yes also sends EditingDidEndOnExit.
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

}  // namespace ui
