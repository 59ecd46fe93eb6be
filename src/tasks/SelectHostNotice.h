#pragma once

// SelectHostNotice: the host picked in the host chooser, travelling back to the want-order form
// as "SendTaskSelectHostSuccess".
//
// The object is the host as a dictionary (a foundation::Json object {"name", "userId"}, both
// texts). The user info names the navigation container the pick was made in
// ({"navigationContainer": its address as an unsigned number}), and a form takes only the
// notices of its own container: with two forms open in two tabs, a pick in one tab reaches only
// the form of that tab.
//
// Main thread only.

#include <optional>
#include <string>

namespace foundation {
class Notification;
}

namespace ui {
class NavigationController;
}

namespace tasks {

class SelectHostNotice {
public:
    static constexpr const char* kNameKey = "name";
    static constexpr const char* kUserIdKey = "userId";
    static constexpr const char* kContainerKey = "navigationContainer";

    // What the dictionary holds (an absent or non-text value reads as the empty text).
    struct Host {
        std::string name;
        std::string userId;
    };

    SelectHostNotice() = delete;

    // Posts the pick made in `container`.
    static void post(const std::string& name, const std::string& userId, const ui::NavigationController* container);

    // The host of `notice` when it was picked in `container`; none for another container's
    // notice (or one without a container) and for an object that is no dictionary.
    static std::optional<Host> hostFor(const foundation::Notification& notice,
                                       const ui::NavigationController* container);
};

}  // namespace tasks
