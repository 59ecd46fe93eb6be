#include "app/RoomViewerSeeds.h"

#include <charconv>

#include "foundation/Settings.h"
#include "im/LocalImService.h"

namespace app {

std::vector<std::pair<std::string, std::int64_t>> RoomViewerSeeds::parse(std::string_view text) {
    std::vector<std::pair<std::string, std::int64_t>> seeds;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view entry = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const std::size_t equals = entry.rfind('=');
        if (equals == std::string_view::npos || equals == 0) continue;
        const std::string_view digits = entry.substr(equals + 1);
        std::int64_t count = -1;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
        if (ec != std::errc() || end != digits.data() + digits.size() || count < 0) continue;
        seeds.emplace_back(std::string(entry.substr(0, equals)), count);
    }
    return seeds;
}

void RoomViewerSeeds::seed(im::LocalImService& service) {
    // The lists count everyone in the room, the user who enters it among them: the group holds
    // the others, so once the user has joined its count is the card's.
    for (const auto& [group, count] : parse(foundation::Settings::shared().get(kSetting))) {
        service.seedMemberCount(group, count > 0 ? count - 1 : 0);
    }
}

}  // namespace app
