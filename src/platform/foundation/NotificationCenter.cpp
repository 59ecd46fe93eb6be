#include "foundation/NotificationCenter.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <utility>
#include <vector>

namespace foundation {

namespace {

const nlohmann::json& emptyObject() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

}  // namespace

const nlohmann::json& Notification::userInfo() const {
    return userInfo_ ? *userInfo_ : emptyObject();
}

namespace detail {

struct NotificationEntry {
    std::uint64_t id = 0;          // grows with registration order
    std::string name;              // empty: every name
    const void* sender = nullptr;  // nullptr: any sender
    bool ownerBound = false;
    std::weak_ptr<void> owner;
    NotificationCenter::Callback fn;
    std::atomic<bool> removed{false};

    bool matchesSender(const void* postSender) const { return sender == nullptr || sender == postSender; }
    bool alive() const { return !removed.load() && (!ownerBound || !owner.expired()); }
};

using EntryPtr = std::shared_ptr<NotificationEntry>;
using EntryList = std::vector<EntryPtr>;

// The registrations, indexed so that a post touches only the observers of its name (and those
// of every name), and a removal touches only the entry it removes. Entries are shared with the
// snapshots of posts in progress, so a callback is never destroyed while it runs. Every member
// function expects the mutex to be held; the entries they unlink are appended to `dropped`, for
// the caller to release (with whatever their callbacks capture, whose destructors may re-enter
// the centre) after dropping the lock.
struct NotificationRegistry {
    std::mutex mutex;
    std::uint64_t nextId = 1;
    // Per name, by id: registration order. The empty name holds the observers of every name.
    std::unordered_map<std::string, std::map<std::uint64_t, EntryPtr>> byName;
    std::unordered_map<std::uint64_t, EntryPtr> byId;
    // The ids of each owner's owner-bound entries.
    std::map<std::weak_ptr<void>, std::vector<std::uint64_t>, std::owner_less<std::weak_ptr<void>>> byOwner;
    // Entries of owners that died without a post reaching them, and emptied name lists, are
    // swept out when either count reaches this mark (then twice what is left): linear work, paid
    // once per doubling.
    std::size_t sweepMark = kFirstSweepMark;
    static constexpr std::size_t kFirstSweepMark = 64;

    void link(EntryPtr entry) {
        entry->id = nextId++;
        if (entry->ownerBound) byOwner[entry->owner].push_back(entry->id);
        byName[entry->name].emplace(entry->id, entry);
        byId.emplace(entry->id, std::move(entry));
    }

    void unlink(std::uint64_t id, EntryList& dropped) {
        const auto it = byId.find(id);
        if (it == byId.end()) return;
        EntryPtr entry = std::move(it->second);
        byId.erase(it);
        entry->removed.store(true);
        // An emptied name keeps its (empty) list until the next sweep: names are few and come
        // back, lists of a name that does not are dropped there.
        if (const auto named = byName.find(entry->name); named != byName.end()) named->second.erase(id);
        if (entry->ownerBound) {
            if (const auto owned = byOwner.find(entry->owner); owned != byOwner.end()) {
                auto& ids = owned->second;
                ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
                if (ids.empty()) byOwner.erase(owned);
            }
        }
        dropped.push_back(std::move(entry));
    }

    // Unlinks the owner's entries for which `pred` holds.
    template <class Pred>
    void unlinkOwned(const std::weak_ptr<void>& owner, Pred pred, EntryList& dropped) {
        const auto owned = byOwner.find(owner);
        if (owned == byOwner.end()) return;
        const std::vector<std::uint64_t> ids = owned->second;  // unlink edits the list
        for (const auto id : ids) {
            const auto it = byId.find(id);
            if (it != byId.end() && pred(*it->second)) unlink(id, dropped);
        }
    }

    void sweepDeadOwners(EntryList& dropped) {
        std::vector<std::uint64_t> dead;
        for (const auto& [id, entry] : byId) {
            if (!entry->alive()) dead.push_back(id);
        }
        for (const auto id : dead) unlink(id, dropped);
        std::erase_if(byName, [](const auto& named) { return named.second.empty(); });
    }

    void sweepIfGrown(EntryList& dropped) {
        if (byId.size() < sweepMark && byName.size() < sweepMark) return;
        sweepDeadOwners(dropped);
        sweepMark = std::max({kFirstSweepMark, 2 * byId.size(), 2 * byName.size()});
    }

    // The entries a post of `name` from `sender` reaches, in registration order.
    EntryList matching(const std::string& name, const void* sender) const {
        static const std::map<std::uint64_t, EntryPtr> kNone;
        const auto find = [this](const std::string& key) -> const std::map<std::uint64_t, EntryPtr>& {
            const auto it = byName.find(key);
            return it == byName.end() ? kNone : it->second;
        };
        const auto& named = name.empty() ? kNone : find(name);
        const auto& everyName = find(std::string());
        EntryList snapshot;
        snapshot.reserve(named.size() + everyName.size());
        auto a = named.begin();
        auto b = everyName.begin();
        while (a != named.end() || b != everyName.end()) {
            const bool takeA = b == everyName.end() || (a != named.end() && a->first < b->first);
            const EntryPtr& e = takeA ? (a++)->second : (b++)->second;
            if (e->matchesSender(sender)) snapshot.push_back(e);
        }
        return snapshot;
    }

    bool contains(std::uint64_t id) const {
        const auto it = byId.find(id);
        return it != byId.end() && it->second->alive();
    }

    void clear(EntryList& dropped) {
        for (auto& [id, entry] : byId) {
            entry->removed.store(true);
            dropped.push_back(std::move(entry));
        }
        byId.clear();
        byName.clear();
        byOwner.clear();
    }
};

}  // namespace detail

using detail::EntryList;
using detail::NotificationEntry;
using detail::NotificationRegistry;

NotificationCenter::NotificationCenter() : registry_(std::make_shared<NotificationRegistry>()) {}

NotificationCenter::~NotificationCenter() {
    // Tokens hold the registry weakly; releasing it here makes them inert. Callbacks are
    // released after the lock is dropped because their captures may touch the centre.
    EntryList dropped;
    std::lock_guard<std::mutex> lock(registry_->mutex);
    registry_->clear(dropped);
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

    EntryList dropped;  // released after the lock
    std::lock_guard<std::mutex> lock(registry_->mutex);
    // Long-lived centres must not accumulate the entries of owners that died unheard.
    registry_->sweepIfGrown(dropped);
    NotificationEntry& linked = *entry;
    registry_->link(std::move(entry));
    return linked.id;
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
    EntryList dropped;  // released after the lock
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.unlink(id, dropped);
}

bool NotificationCenter::isRegistered(NotificationRegistry& registry, std::uint64_t id) {
    std::lock_guard<std::mutex> lock(registry.mutex);
    return registry.contains(id);
}

void NotificationCenter::removeObserver(ObservationToken& token) {
    if (token.registry_.lock() == registry_) token.remove();
}

void NotificationCenter::removeObserver(const std::weak_ptr<void>& owner) {
    EntryList dropped;  // released after the lock
    std::lock_guard<std::mutex> lock(registry_->mutex);
    registry_->unlinkOwned(owner, [](const NotificationEntry&) { return true; }, dropped);
}

void NotificationCenter::removeObserver(const std::weak_ptr<void>& owner, const std::string& name,
                                        const void* sender) {
    EntryList dropped;  // released after the lock
    std::lock_guard<std::mutex> lock(registry_->mutex);
    registry_->unlinkOwned(
        owner,
        [&](const NotificationEntry& e) {
            return (name.empty() || e.name == name) && (sender == nullptr || e.sender == sender);
        },
        dropped);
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
    EntryList snapshot;
    {
        std::lock_guard<std::mutex> lock(registry->mutex);
        snapshot = registry->matching(notification.name(), notification.sender());
    }

    std::vector<std::uint64_t> deadOwners;
    for (const auto& entry : snapshot) {
        if (entry->removed.load()) continue;
        std::shared_ptr<void> keepOwnerAlive;
        if (entry->ownerBound) {
            keepOwnerAlive = entry->owner.lock();
            if (!keepOwnerAlive) {
                deadOwners.push_back(entry->id);
                continue;
            }
        }
        entry->fn(notification);
    }

    if (!deadOwners.empty()) {
        EntryList dropped;  // released after the lock
        std::lock_guard<std::mutex> lock(registry->mutex);
        for (const auto id : deadOwners) registry->unlink(id, dropped);
    }
}

std::size_t NotificationCenter::observerCount() const {
    std::lock_guard<std::mutex> lock(registry_->mutex);
    return static_cast<std::size_t>(std::count_if(registry_->byId.begin(), registry_->byId.end(),
                                                  [](const auto& e) { return e.second->alive(); }));
}

bool NotificationCenter::hasRegistrations() const {
    std::lock_guard<std::mutex> lock(registry_->mutex);
    return !registry_->byId.empty();
}

}  // namespace foundation
