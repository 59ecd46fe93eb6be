#pragma once

#include <memory>
#include <vector>

#include "ui/View.h"

namespace tagtest {

// The direct subviews of `view` that are a T, front to back (the chips of a tag view).
template <class T>
std::vector<std::shared_ptr<T>> directSubviews(const ui::View& view) {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& sub : view.subviews()) {
        if (auto v = std::dynamic_pointer_cast<T>(sub)) out.push_back(v);
    }
    return out;
}

}  // namespace tagtest
