#pragma once

// RequestRegistry: the running requests an owner (a screen or a view model) has started,
// remembered without keeping them alive. An entry whose request has been freed stays in the
// list but is skipped; entries are never removed.
//
// Main thread only.

#include <cstddef>
#include <memory>
#include <vector>

#include "api/ApiTypes.h"

namespace api {

class RequestRegistry {
public:
    // Appends a weak reference to the task; a null task is ignored.
    void add(const Task& task);
    // The registered tasks that still exist, last registered first: the order owners cancel in.
    std::vector<Task> liveLastFirst() const;
    // Entries, freed tasks included.
    std::size_t size() const { return entries_.size(); }

private:
    std::vector<std::weak_ptr<net::HttpTask>> entries_;
};

}  // namespace api
