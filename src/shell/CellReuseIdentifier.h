#pragma once

#include <string>
#include <typeinfo>

#include "ui/TypeName.h"

namespace ui {
class View;
}

namespace shell {

// Reuse identifiers of list cells: the cell class's name (without namespace) followed by
// "Id", so "FansCell" registers and dequeues as "FansCellId". A subclass answers its own
// name, never its base class's.
class CellReuseIdentifier {
public:
    CellReuseIdentifier() = delete;

    static constexpr const char* kSuffix = "Id";

    template <class Cell>
    static std::string cellReuseIdentifier() {
        return ui::TypeName::of(typeid(Cell)) + kSuffix;
    }
    // The identifier of the cell's runtime class.
    static std::string cellReuseIdentifier(const ui::View& cell);
};

}  // namespace shell
