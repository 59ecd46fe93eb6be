// The setting that seeds the rooms' IM groups with their viewers ("room-30001=1532,..."): every
// entry read has a group and a count of 0 or more, and what is read is read back the same from
// the text written of it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "app/RoomViewerSeeds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto seeds = app::RoomViewerSeeds::parse(text);
    std::string written;
    for (const auto& [group, count] : seeds) {
        QV_FUZZ_CHECK(!group.empty() && group.find(',') == std::string::npos);
        QV_FUZZ_CHECK(count >= 0);
        written += (written.empty() ? "" : ",") + group + "=" + std::to_string(count);
    }
    QV_FUZZ_CHECK(app::RoomViewerSeeds::parse(written) == seeds);
    return 0;
}
