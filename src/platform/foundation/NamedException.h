#pragma once

#include <exception>
#include <string>

namespace foundation {

// The one exception the app raises on purpose: a name (the part of the app whose set-up is
// wrong) and a reason (what is wrong and how to fix it, for the developer).
//
// Only app-layer code throws it, for a configuration its own code got wrong (a programming
// error, never outside input or a failed operation); no platform layer throws or catches it,
// and nothing catches it to carry on.
class NamedException : public std::exception {
public:
    NamedException(std::string name, std::string reason);

    const std::string& name() const noexcept { return name_; }
    const std::string& reason() const noexcept { return reason_; }
    // "<name>: <reason>".
    const char* what() const noexcept override { return what_.c_str(); }

private:
    std::string name_;
    std::string reason_;
    std::string what_;
};

}  // namespace foundation
