/*
 * Implements moving and unregistering the token. A token holds a weak reference to the centre's
 * registry and an id, where 0 marks an empty token. remove() passes the id to
 * NotificationCenter::removeById only while the registry still lives, so a token that outlives its
 * centre does nothing.
 */
#include "foundation/ObservationToken.h"

#include "foundation/NotificationCenter.h"

namespace foundation {

ObservationToken::ObservationToken(ObservationToken&& other) noexcept
    : registry_(std::move(other.registry_)), id_(other.id_) {
    other.registry_.reset();
    other.id_ = 0;
}

ObservationToken& ObservationToken::operator=(ObservationToken&& other) noexcept {
    if (this != &other) {
        // Drops this token's own registration before taking over the other's.
        remove();
        registry_ = std::move(other.registry_);
        id_ = other.id_;
        other.registry_.reset();
        other.id_ = 0;
    }
    return *this;
}

ObservationToken::~ObservationToken() {
    remove();
}

void ObservationToken::remove() {
    const auto registry = registry_.lock();
    const auto id = id_;
    // Cleared before removeById, so a repeated remove() or the later destructor does nothing.
    registry_.reset();
    id_ = 0;
    if (registry && id != 0) NotificationCenter::removeById(*registry, id);
}

bool ObservationToken::isActive() const {
    const auto registry = registry_.lock();
    if (!registry || id_ == 0) return false;
    return NotificationCenter::isRegistered(*registry, id_);
}

}  // namespace foundation
