/*
 * Demangles an RTTI name through the C++ ABI call, falling back to the raw name when that fails.
 * It then drops everything up to the last "::" before any '<', so "ui::Box<ui::View>" becomes
 * "Box<ui::View>".
 */
#include "ui/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace ui {

std::string TypeName::of(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drop namespaces (but keep template arguments intact).
    const auto lt = name.find('<');
    const auto cut = name.rfind("::", lt);
    if (cut != std::string::npos) name = name.substr(cut + 2);
    return name;
}

}  // namespace ui
