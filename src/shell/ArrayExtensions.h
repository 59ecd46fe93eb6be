#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace shell {

// Slicing and ordering helpers over std::vector for the rank lists and the chat screen.
//
// Indexes and ranges are meant to lie within the vector; one that does not is clamped to it
// (a slice past the end is shorter or empty, an insertion index past the end appends) rather
// than being undefined behaviour.
class ArrayExtensions {
public:
    ArrayExtensions() = delete;

    // The elements [location, location + length).
    template <class T>
    static std::vector<T> subArrWithRange(const std::vector<T>& items, std::size_t location,
                                          std::size_t length) {
        const std::size_t begin = std::min(location, items.size());
        const std::size_t end = begin + std::min(length, items.size() - begin);
        return std::vector<T>(items.begin() + static_cast<std::ptrdiff_t>(begin),
                              items.begin() + static_cast<std::ptrdiff_t>(end));
    }

    // The elements from index n to the end (n equal to the size: none).
    template <class T>
    static std::vector<T> subArrFromIndex(const std::vector<T>& items, std::size_t n) {
        return subArrWithRange(items, n, items.size());
    }

    // The first n elements (n equal to the size: all of them).
    template <class T>
    static std::vector<T> subArrToIndex(const std::vector<T>& items, std::size_t n) {
        return subArrWithRange(items, 0, n);
    }

    // For each element of `objs`, in order, that `items` does not hold yet (by ==), inserts it
    // at `index`. Each insertion pushes the earlier ones back, so the new elements end up at
    // `index` in reverse order: A, B, C into [X] at 0 gives C, B, A, X. An element repeated in
    // `objs` goes in once.
    template <class T>
    static void insertObjs(std::vector<T>& items, const std::vector<T>& objs, std::size_t index) {
        const std::size_t at = std::min(index, items.size());
        for (const T& obj : objs) {
            if (std::find(items.begin(), items.end(), obj) != items.end()) continue;
            items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), obj);
        }
    }

    // A new vector with the elements in reverse order.
    template <class T>
    static std::vector<T> invertedOrder(const std::vector<T>& items) {
        return std::vector<T>(items.rbegin(), items.rend());
    }
};

}  // namespace shell
