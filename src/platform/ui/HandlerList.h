#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace ui {

// Callbacks registered with an object (content changes, size changes, scroll
// events), run in the order they were added. Each registration gets an id
// for removing it. Running works on a snapshot: a handler may add or remove
// handlers, and those changes count from the next run.
template <class... Args>
class HandlerList {
public:
    using Handler = std::function<void(Args...)>;

    uint64_t add(Handler handler) {
        handlers_.emplace_back(++nextId_, std::move(handler));
        return nextId_;
    }
    void remove(uint64_t id) {
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    void clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }

    void run(Args... args) const {
        if (handlers_.empty()) return;
        const auto snapshot = handlers_;
        for (const auto& entry : snapshot) entry.second(args...);
    }

private:
    std::vector<std::pair<uint64_t, Handler>> handlers_;
    uint64_t nextId_ = 0;
};

}  // namespace ui
