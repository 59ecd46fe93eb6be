#pragma once

#include <memory>
#include <vector>

#include "ui/View.h"

namespace qvtest {

// The direct subviews of `view` that are a T (or derive from it), back to front: the order the
// view holds them in.
template <class T>
std::vector<std::shared_ptr<T>> directSubviews(const ui::View& view) {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& sub : view.subviews()) {
        if (auto v = std::dynamic_pointer_cast<T>(sub)) out.push_back(v);
    }
    return out;
}

}  // namespace qvtest
