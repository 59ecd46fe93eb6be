#pragma once

#include <string>
#include <typeinfo>

namespace ui {

// Readable class names from RTTI, without namespaces: "ui::View" -> "View".
class TypeName {
public:
    static std::string of(const std::type_info& type);
};

}  // namespace ui
