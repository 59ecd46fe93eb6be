#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace foundation {

// An ordered set of weak references (delegates, observers, views to tick).
// It never keeps an entry alive. Iterate on snapshot(): a vector of strong
// references to the entries alive at that moment, in insertion order, so
// callbacks may add or remove entries (or free them) during the iteration.
// Expired entries are dropped whenever an entry is added or removed.
// Main thread only (no locking).
template <class T>
class WeakList {
public:
    // Appends `obj` unless it is null or already present; returns whether it was added.
    bool add(const std::shared_ptr<T>& obj) {
        if (!obj) return false;
        compact();
        if (indexOf(obj.get()) >= 0) return false;
        entries_.push_back(obj);
        return true;
    }

    // Removes `obj` (by address); returns whether it was present.
    bool remove(const T* obj) {
        compact();
        const auto i = indexOf(obj);
        if (i < 0) return false;
        entries_.erase(entries_.begin() + i);
        return true;
    }

    bool contains(const T* obj) const { return obj && indexOf(obj) >= 0; }

    std::vector<std::shared_ptr<T>> snapshot() const {
        std::vector<std::shared_ptr<T>> live;
        live.reserve(entries_.size());
        for (const auto& w : entries_) {
            if (auto s = w.lock()) live.push_back(std::move(s));
        }
        return live;
    }

    // Calls fn(T&) for every live entry of a snapshot taken first.
    template <class F>
    void forEach(F&& fn) const {
        for (const auto& s : snapshot()) fn(*s);
    }

    size_t liveCount() const {
        return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                 [](const auto& w) { return !w.expired(); }));
    }
    bool empty() const { return liveCount() == 0; }
    void clear() { entries_.clear(); }

    // Drops expired entries.
    void compact() {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [](const auto& w) { return w.expired(); }),
                       entries_.end());
    }

private:
    long indexOf(const T* obj) const {
        for (size_t i = 0; i < entries_.size(); ++i) {
            auto s = entries_[i].lock();
            if (s && s.get() == obj) return static_cast<long>(i);
        }
        return -1;
    }

    std::vector<std::weak_ptr<T>> entries_;
};

}  // namespace foundation
