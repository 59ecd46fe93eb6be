/*
 * Builds a shared image element whose setSize turns negative dimensions into 0.
 */
#include "im/ImageElem.h"

namespace im {

std::shared_ptr<ImageElem> ImageElem::make(std::string url, int width, int height) {
    auto elem = std::make_shared<ImageElem>();
    elem->setUrl(std::move(url));
    elem->setSize(width, height);
    return elem;
}

}  // namespace im
