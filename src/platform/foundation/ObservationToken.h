#pragma once

#include <cstdint>
#include <memory>

namespace foundation {

namespace detail {
struct NotificationRegistry;
}

// Scoped observation returned by NotificationCenter::addObserver: the observer stays registered
// while the token lives. Destroying the token, assigning over it or calling remove() unregisters
// it; an observer removed during a post that has not been reached yet is not called.
// Move-only. Safe to outlive its centre (it then does nothing).
class ObservationToken {
public:
    ObservationToken() = default;
    ObservationToken(ObservationToken&& other) noexcept;
    ObservationToken& operator=(ObservationToken&& other) noexcept;
    ObservationToken(const ObservationToken&) = delete;
    ObservationToken& operator=(const ObservationToken&) = delete;
    ~ObservationToken();

    void remove();
    // True while the observer is registered with a living centre.
    bool isActive() const;

private:
    friend class NotificationCenter;
    ObservationToken(std::weak_ptr<detail::NotificationRegistry> registry, std::uint64_t id)
        : registry_(std::move(registry)), id_(id) {}

    std::weak_ptr<detail::NotificationRegistry> registry_;
    std::uint64_t id_ = 0;
};

}  // namespace foundation
