#include "im/OtherElem.h"

namespace im {

std::shared_ptr<OtherElem> OtherElem::make(std::string kind) {
    auto elem = std::make_shared<OtherElem>();
    elem->kind_ = std::move(kind);
    return elem;
}

}  // namespace im
