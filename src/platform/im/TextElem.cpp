/*
 * Builds a shared text element holding the given string.
 */
#include "im/TextElem.h"

namespace im {

std::shared_ptr<TextElem> TextElem::make(std::string text) {
    auto elem = std::make_shared<TextElem>();
    elem->setText(std::move(text));
    return elem;
}

}  // namespace im
