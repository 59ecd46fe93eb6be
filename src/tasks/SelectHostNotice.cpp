/*
 * Posts and filters the host-picked notice. post puts the host dictionary in the notice's object
 * and the container's address in its user info. hostFor accepts a notice only when that address
 * equals the asking container's.
 */
#include "tasks/SelectHostNotice.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>

#include "api/NotificationNames.h"
#include "foundation/Json.h"
#include "foundation/NotificationCenter.h"

namespace tasks {

namespace {

std::uint64_t addressOf(const ui::NavigationController* container) {
    // The pointer becomes a number used only for comparison; a null container gives 0.
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(container));
}

}  // namespace

void SelectHostNotice::post(const std::string& name, const std::string& userId,
                            const ui::NavigationController* container) {
    auto host = std::make_shared<foundation::Json>(foundation::Json{{kNameKey, name}, {kUserIdKey, userId}});
    const foundation::Json userInfo{{kContainerKey, addressOf(container)}};
    foundation::NotificationCenter::defaultCenter().post(shell::SendTaskSelectHostSuccess, host, nullptr, userInfo);
}

std::optional<SelectHostNotice::Host> SelectHostNotice::hostFor(const foundation::Notification& notice,
                                                                const ui::NavigationController* container) {
    // A null container matches no notice, including one that was posted with a null container.
    if (!container) return std::nullopt;
    const auto& from = notice.userInfo();
    const auto found = from.find(kContainerKey);
    // A value that is not an unsigned number is rejected before get is called on it.
    if (found == from.end() || !found->is_number_unsigned() || found->get<std::uint64_t>() != addressOf(container)) {
        return std::nullopt;
    }
    const auto host = notice.objectAs<foundation::Json>();
    if (!host || !host->is_object()) return std::nullopt;
    // A missing name or userId is read as an empty text.
    return Host{foundation::jsonText(*host, kNameKey).value_or(""), foundation::jsonText(*host, kUserIdKey).value_or("")};
}

}  // namespace tasks
