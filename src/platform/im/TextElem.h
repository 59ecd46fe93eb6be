/*
 * A message element of type Text carrying a plain string, which text() returns by copy.
 */
#pragma once

#include <memory>
#include <string>

#include "im/Elem.h"

namespace im {

class TextElem : public Elem {
public:
    static std::shared_ptr<TextElem> make(std::string text);

    ElemType type() const override { return ElemType::Text; }
    std::string text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

private:
    std::string text_;
};

}  // namespace im
