/*
 * Builds the exception's combined message once, when constructed, so what() returns a stable
 * pointer.
 */
#include "foundation/NamedException.h"

#include <utility>

namespace foundation {

// what_ reads name_ and reason_, so those must stay declared before it.
NamedException::NamedException(std::string name, std::string reason)
    : name_(std::move(name)), reason_(std::move(reason)), what_(name_ + ": " + reason_) {}

}  // namespace foundation
