#pragma once

#include <string_view>

#include "foundation/Utf16.h"

namespace ui {

class TextView;

// Optional callbacks of a text view; every answer defaults to yes. The text
// view holds its delegate weakly.
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) {}
    // Asked before every user edit; false refuses it. A return key arrives
    // here as "\n".
    virtual bool textViewShouldChangeText(TextView&, foundation::Utf16Range /*range*/,
                                          std::string_view /*replacement*/) {
        return true;
    }
    // After every user edit (paste included), never after a text set in code.
    virtual void textViewDidChange(TextView&) {}
    virtual void textViewDidChangeSelection(TextView&) {}
};

}  // namespace ui
