#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace foundation {

// A value whose observers hear each change of it, as a view's property that other objects
// watch (an item width, an offset the view computes).
//
// set() stores a value and, only when it differs from the current one (by ==), calls every
// observer with the old and the new value, synchronously, in registration order. Each observer
// is bound to an owner: it is never called once its owner has died, and removeObserver(owner)
// ends it early. During a change, on a snapshot:
//   - an observer added meanwhile waits for the next change;
//   - one removed, or whose owner dies, before its turn is skipped;
//   - an owner is held alive while its own callback runs;
//   - a callback may set the value again: that change is told at once, to everyone, and the
//     observers after it still hear the outer change with its own old and new values;
//   - the object holding the property may die: the observers still to be told hear the change.
//
//     struct Bar : foundation::Object {
//         foundation::ObservedProperty<double> itemWidth{0};
//     };
//     bar->itemWidth.addObserver(weakSelf(), [](double old, double now) { ... });
//     bar->itemWidth.set(77.75);  // observers hear (0, 77.75); set(77.75) again: nothing
//
// Main thread only. Not copyable: observers belong to one property.
template <class T>
class ObservedProperty {
public:
    using Callback = std::function<void(const T& oldValue, const T& newValue)>;

    ObservedProperty() = default;
    explicit ObservedProperty(T initial) : value_(std::move(initial)) {}
    ObservedProperty(const ObservedProperty&) = delete;
    ObservedProperty& operator=(const ObservedProperty&) = delete;

    const T& get() const { return value_; }

    // True when the value changed (and the observers were told).
    bool set(T value) {
        if (value == value_) return false;
        T old = std::exchange(value_, std::move(value));
        const T now = value_;  // a copy: a callback may set again, or end the property
        auto observers = observers_;  // the property may die during the calls
        const auto snapshot = observers->entries;
        bool sawDeadOwner = false;
        for (const auto& entry : snapshot) {
            if (entry->removed) continue;
            const auto keepOwnerAlive = entry->owner.lock();
            if (!keepOwnerAlive) {
                sawDeadOwner = true;
                continue;
            }
            entry->fn(old, now);
        }
        if (sawDeadOwner) observers->prune();
        return true;
    }

    // `fn` hears every change until `owner` dies or is removed. An owner that is not alive (or
    // an empty function) registers nothing.
    void addObserver(std::weak_ptr<void> owner, Callback fn) {
        if (!fn || owner.expired()) return;
        observers_->prune();
        observers_->entries.push_back(std::make_shared<Entry>(Entry{std::move(owner), std::move(fn)}));
    }

    // Ends every observer of `owner` (matched by ownership: any pointer to the same object).
    void removeObserver(const std::weak_ptr<void>& owner) {
        for (auto& entry : observers_->entries) {
            if (!entry->owner.owner_before(owner) && !owner.owner_before(entry->owner)) entry->removed = true;
        }
        observers_->prune();
    }

    // Observers whose owner is alive.
    std::size_t observerCount() const {
        return static_cast<std::size_t>(std::count_if(
            observers_->entries.begin(), observers_->entries.end(),
            [](const auto& e) { return !e->removed && !e->owner.expired(); }));
    }

private:
    struct Entry {
        std::weak_ptr<void> owner;
        Callback fn;
        bool removed = false;
    };
    struct Observers {
        std::vector<std::shared_ptr<Entry>> entries;
        void prune() {
            std::erase_if(entries, [](const auto& e) { return e->removed || e->owner.expired(); });
        }
    };

    T value_{};
    std::shared_ptr<Observers> observers_ = std::make_shared<Observers>();
};

}  // namespace foundation
