#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "foundation/Notification.h"
#include "foundation/ObservationToken.h"

namespace foundation {

namespace detail {
struct NotificationRegistry;
}

// Synchronous publish/subscribe by name.
//
// Observers register for a name (an empty name means every name) and optionally for one sender
// (nullptr means any sender). post() calls every matching observer at once, on the calling
// thread, in registration order. It works on a snapshot taken when the post starts, so during
// a post:
//   - an observer removed (by itself or by another observer) before its turn is not called;
//   - an observer added is not called for this post;
//   - an owner-bound observer whose owner is gone is skipped and dropped; its owner is held
//     alive while its own callback runs.
// Posting again from inside a callback is allowed (the nested post takes its own snapshot).
//
// Cost: registrations are indexed by name, so a post touches only the observers of its name
// and those of every name, however many others are registered; adding or removing one is
// logarithmic in the observers of its name.
//
// Two ways to stay registered:
//   - addObserver(name, [sender,] fn) returns an ObservationToken; the registration ends with
//     the token. Capture `this` only in a callback whose token the same object owns.
//   - addObserver(owner, name, [sender,] fn) binds the registration to `owner`'s lifetime: it
//     is never called once the owner is gone. Register after the owner is owned by a shared_ptr
//     (not from its constructor), or nothing is registered. Remove early with removeObserver.
//
// Threading: use from the main thread. Registration bookkeeping is locked, so a token that
// happens to die on another thread does not corrupt the centre, but observers are always
// called on the posting thread.
class NotificationCenter {
public:
    using Callback = std::function<void(const Notification&)>;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    static NotificationCenter& defaultCenter();

    [[nodiscard]] ObservationToken addObserver(std::string name, Callback fn);
    [[nodiscard]] ObservationToken addObserver(std::string name, const void* sender, Callback fn);

    void addObserver(std::weak_ptr<void> owner, std::string name, Callback fn);
    void addObserver(std::weak_ptr<void> owner, std::string name, const void* sender, Callback fn);

    void removeObserver(ObservationToken& token);
    // Every owner-bound registration of `owner` (matched by ownership, so any shared_ptr or
    // weak_ptr to the same object works, even while it is being destroyed).
    void removeObserver(const std::weak_ptr<void>& owner);
    // The owner's registrations for `name` (empty: any name) and `sender` (nullptr: any).
    void removeObserver(const std::weak_ptr<void>& owner, const std::string& name,
                        const void* sender = nullptr);

    // Posts with an untyped object (objectAs<T>() gives nullptr for every T but void).
    void post(const std::string& name, std::shared_ptr<void> object = {},
              const void* sender = nullptr);
    void post(const std::string& name, std::shared_ptr<void> object, const void* sender,
              const nlohmann::json& userInfo);

    // Posts with a typed object: observers get it back with objectAs<T>().
    template <class T>
    void post(const std::string& name, std::shared_ptr<T> object, const void* sender = nullptr) {
        postImpl(name, erase(std::move(object)), std::type_index(typeid(T)), sender, nullptr);
    }
    template <class T>
    void post(const std::string& name, std::shared_ptr<T> object, const void* sender,
              const nlohmann::json& userInfo) {
        postImpl(name, erase(std::move(object)), std::type_index(typeid(T)), sender, &userInfo);
    }

    // Live registrations (tests and leak checks).
    std::size_t observerCount() const;
    // Whether anything is registered at all (registrations whose owner has gone count until
    // they are swept): a poster with nobody to tell may skip building its notification.
    bool hasRegistrations() const;

private:
    friend class ObservationToken;

    template <class T>
    static std::shared_ptr<void> erase(std::shared_ptr<T> object) {
        return std::const_pointer_cast<std::remove_cv_t<T>>(std::move(object));
    }

    static void removeById(detail::NotificationRegistry& registry, std::uint64_t id);
    static bool isRegistered(detail::NotificationRegistry& registry, std::uint64_t id);
    std::uint64_t addEntry(std::weak_ptr<void> owner, bool ownerBound, std::string name,
                           const void* sender, Callback fn);
    void postImpl(const std::string& name, std::shared_ptr<void> object, std::type_index type,
                  const void* sender, const nlohmann::json* userInfo);

    std::shared_ptr<detail::NotificationRegistry> registry_;
};

}  // namespace foundation
