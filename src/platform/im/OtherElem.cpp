/*
 * Builds OtherElem values in shared pointers; received reuses make for the kind, then adds the
 * sender's JSON.
 */
#include "im/OtherElem.h"

namespace im {

std::shared_ptr<OtherElem> OtherElem::make(std::string kind) {
    auto elem = std::make_shared<OtherElem>();
    elem->kind_ = std::move(kind);
    return elem;
}

// Only this path sets json_, so elements from make keep it empty.
std::shared_ptr<OtherElem> OtherElem::received(std::string kind, std::string json) {
    auto elem = make(std::move(kind));
    elem->json_ = std::move(json);
    return elem;
}

}  // namespace im
