/*
 * Builds a shared custom element from its payload and description.
 */
#include "im/CustomElem.h"

namespace im {

std::shared_ptr<CustomElem> CustomElem::make(std::string data, std::string desc) {
    auto elem = std::make_shared<CustomElem>();
    elem->setData(std::move(data));
    elem->setDesc(std::move(desc));
    return elem;
}

}  // namespace im
