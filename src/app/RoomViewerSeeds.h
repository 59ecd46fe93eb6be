#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace im {
class LocalImService;
}

namespace app {

// The viewers the server counts in its rooms, as members of the rooms' IM groups in the
// in-process IM service: a room's member count (the viewer count of its header) is then the
// room lists' count once the user has joined (the lists count the one who enters among the
// room's viewers, so the group holds one fewer on other devices), and follows the user's joins
// and leaves. They come from
// the setting "im.groupMembers", "GROUP=COUNT" comma-separated ("room-30001=1532"), which
// scripts/run fills from the fixture server (`quenvox-fixtures --list-room-viewers`); unset,
// the groups count only who joins them.
class RoomViewerSeeds {
public:
    static constexpr const char* kSetting = "im.groupMembers";

    // The groups and counts of the text; an entry that is not GROUP=COUNT with a count of 0 or
    // more is skipped.
    static std::vector<std::pair<std::string, std::int64_t>> parse(std::string_view text);
    // Seeds the service's groups from the setting.
    static void seed(im::LocalImService& service);
};

}  // namespace app
