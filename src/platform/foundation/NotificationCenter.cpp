#include "foundation/NotificationCenter.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace foundation {

namespace {

const nlohmann::json& emptyObject() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

bool sameOwner(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

const nlohmann::json& Notification::userInfo() const {
    return userInfo_ ? *userInfo_ : emptyObject();
}

namespace detail {

struct NotificationEntry {
    std::uint64_t id = 0;
    std::string name;              // empty: every name
    const void* sender = nullptr;  // nullptr: any sender
    bool ownerBound = false;
    std::weak_ptr<void> owner;
    NotificationCenter::Callback fn;
    std::atomic<bool> removed{false};

    bool matches(const std::string& postName, const void* postSender) const {
        return (name.empty() || name == postName) && (sender == nullptr || sender == postSender);
    }
    bool alive() const { return !removed.load() && (!ownerBound || !owner.expired()); }
};

struct NotificationRegistry {
    std::mutex mutex;
    // Registration order. Entries are shared with the snapshots of posts in progress, so a
    // callback is never destroyed while it runs.
    std::vector<std::shared_ptr<NotificationEntry>> entries;
    std::uint64_t nextId = 1;

    // Unlinks every entry for which `pred` holds; call with the mutex held. The unlinked
    // entries are returned so the caller releases them (and whatever their callbacks capture,
    // whose destructors may re-enter the centre) after dropping the lock.
    template <class Pred>
    std::vector<std::shared_ptr<NotificationEntry>> unlinkIf(Pred pred) {
        std::vector<std::shared_ptr<NotificationEntry>> kept;
        std::vector<std::shared_ptr<NotificationEntry>> unlinked;
        kept.reserve(entries.size());
        for (auto& e : entries) {
            if (pred(*e)) {
                e->removed.store(true);
                unlinked.push_back(std::move(e));
            } else {
                kept.push_back(std::move(e));
            }
        }
        entries.swap(kept);
        return unlinked;
    }

    bool contains(std::uint64_t id) {
        std::lock_guard<std::mutex> lock(mutex);
        return std::any_of(entries.begin(), entries.end(),
                           [id](const auto& e) { return e->id == id && e->alive(); });
    }
};

}  // namespace detail

using detail::NotificationEntry;
using detail::NotificationRegistry;

NotificationCenter::NotificationCenter() : registry_(std::make_shared<NotificationRegistry>()) {}

NotificationCenter::~NotificationCenter() {
    // Tokens hold the registry weakly; releasing it here makes them inert. Callbacks are
    // released after the lock is dropped because their captures may touch the centre.
    std::vector<std::shared_ptr<NotificationEntry>> dropped;
    {
        std::lock_guard<std::mutex> lock(registry_->mutex);
        for (auto& e : registry_->entries) e->removed.store(true);
        dropped.swap(registry_->entries);
    }
}

NotificationCenter& NotificationCenter::defaultCenter() {
    // Never destroyed: tokens and owner-bound observers in other statics may outlive any
    // ordinary static object.
    static NotificationCenter* center = new NotificationCenter();
    return *center;
}

std::uint64_t NotificationCenter::addEntry(std::weak_ptr<void> owner, bool ownerBound,
                                           std::string name, const void* sender, Callback fn) {
    auto entry = std::make_shared<NotificationEntry>();
    entry->name = std::move(name);
    entry->sender = sender;
    entry->ownerBound = ownerBound;
    entry->owner = std::move(owner);
    entry->fn = std::move(fn);

    std::vector<std::shared_ptr<NotificationEntry>> dropped;  // released after the lock
    std::lock_guard<std::mutex> lock(registry_->mutex);
    // Compact entries whose owner has gone, so long-lived centres do not accumulate them.
    dropped = registry_->unlinkIf([](const NotificationEntry& e) { return !e.alive(); });
    entry->id = registry_->nextId++;
    registry_->entries.push_back(std::move(entry));
    return registry_->entries.back()->id;
}

ObservationToken NotificationCenter::addObserver(std::string name, Callback fn) {
    return addObserver(std::move(name), nullptr, std::move(fn));
}

ObservationToken NotificationCenter::addObserver(std::string name, const void* sender,
                                                 Callback fn) {
    if (!fn) return {};
    const auto id = addEntry({}, false, std::move(name), sender, std::move(fn));
    return ObservationToken(registry_, id);
}

void NotificationCenter::addObserver(std::weak_ptr<void> owner, std::string name, Callback fn) {
    addObserver(std::move(owner), std::move(name), nullptr, std::move(fn));
}

void NotificationCenter::addObserver(std::weak_ptr<void> owner, std::string name,
                                     const void* sender, Callback fn) {
    // An owner that is not (or no longer) held by a shared_ptr could never be called; this is
    // almost always a registration from a constructor.
    assert(!owner.expired() && "owner-bound observer registered without a living owner");
    if (!fn || owner.expired()) return;
    addEntry(std::move(owner), true, std::move(name), sender, std::move(fn));
}

void NotificationCenter::removeById(NotificationRegistry& registry, std::uint64_t id) {
    std::vector<std::shared_ptr<NotificationEntry>> dropped;  // released after the lock
    std::lock_guard<std::mutex> lock(registry.mutex);
    dropped = registry.unlinkIf([id](const NotificationEntry& e) { return e.id == id; });
}

bool NotificationCenter::isRegistered(NotificationRegistry& registry, std::uint64_t id) {
    return registry.contains(id);
}

void NotificationCenter::removeObserver(ObservationToken& token) {
    if (token.registry_.lock() == registry_) token.remove();
}

void NotificationCenter::removeObserver(const std::weak_ptr<void>& owner) {
    std::vector<std::shared_ptr<NotificationEntry>> dropped;  // released after the lock
    std::lock_guard<std::mutex> lock(registry_->mutex);
    dropped = registry_->unlinkIf(
        [&](const NotificationEntry& e) { return e.ownerBound && sameOwner(e.owner, owner); });
}

void NotificationCenter::removeObserver(const std::weak_ptr<void>& owner, const std::string& name,
                                        const void* sender) {
    std::vector<std::shared_ptr<NotificationEntry>> dropped;  // released after the lock
    std::lock_guard<std::mutex> lock(registry_->mutex);
    dropped = registry_->unlinkIf([&](const NotificationEntry& e) {
        return e.ownerBound && sameOwner(e.owner, owner) && (name.empty() || e.name == name) &&
               (sender == nullptr || e.sender == sender);
    });
}

void NotificationCenter::post(const std::string& name, std::shared_ptr<void> object,
                              const void* sender) {
    postImpl(name, std::move(object), std::type_index(typeid(void)), sender, nullptr);
}

void NotificationCenter::post(const std::string& name, std::shared_ptr<void> object,
                              const void* sender, const nlohmann::json& userInfo) {
    postImpl(name, std::move(object), std::type_index(typeid(void)), sender, &userInfo);
}

void NotificationCenter::postImpl(const std::string& name, std::shared_ptr<void> object,
                                  std::type_index type, const void* sender,
                                  const nlohmann::json* userInfo) {
    std::shared_ptr<const nlohmann::json> info;
    if (userInfo != nullptr && !userInfo->is_null()) {
        info = std::make_shared<const nlohmann::json>(*userInfo);
    }
    const Notification notification(name, std::move(object), type, sender, std::move(info));

    // Held for the whole post: an observer may destroy the centre itself.
    const auto registry = registry_;
    std::vector<std::shared_ptr<NotificationEntry>> snapshot;
    {
        std::lock_guard<std::mutex> lock(registry->mutex);
        for (const auto& e : registry->entries) {
            if (e->matches(notification.name(), notification.sender())) snapshot.push_back(e);
        }
    }

    bool sawDeadOwner = false;
    for (const auto& entry : snapshot) {
        if (entry->removed.load()) continue;
        std::shared_ptr<void> keepOwnerAlive;
        if (entry->ownerBound) {
            keepOwnerAlive = entry->owner.lock();
            if (!keepOwnerAlive) {
                sawDeadOwner = true;
                continue;
            }
        }
        entry->fn(notification);
    }

    if (sawDeadOwner) {
        std::vector<std::shared_ptr<NotificationEntry>> dropped;  // released after the lock
        std::lock_guard<std::mutex> lock(registry->mutex);
        dropped = registry->unlinkIf([](const NotificationEntry& e) { return !e.alive(); });
    }
}

std::size_t NotificationCenter::observerCount() const {
    std::lock_guard<std::mutex> lock(registry_->mutex);
    return static_cast<std::size_t>(std::count_if(registry_->entries.begin(),
                                                  registry_->entries.end(),
                                                  [](const auto& e) { return e->alive(); }));
}

}  // namespace foundation
