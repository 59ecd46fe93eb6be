// The rooms' viewers the app seeds its in-process IM groups with, from the setting scripts/run
// fills: what the setting may hold, and the count a room's group then reports.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/RoomViewerSeeds.h"
#include "foundation/Settings.h"
#include "im/ImClient.h"
#include "im/LocalImService.h"
#include "support/MainLoopFixture.h"
#include "support/TempDir.h"

namespace {

using app::RoomViewerSeeds;
using Seeds = std::vector<std::pair<std::string, std::int64_t>>;

// Each text is parsed into seeds in order: a pair splits at its last '=', so "a=b=3" names group
// "a=b", and a count of zero is kept, while an empty name or count, a missing '=', a negative
// count, trailing non-digits or an empty pair drops only that pair.
TEST(RoomViewerSeedsTest, TheSettingNamesGroupsAndCountsAndWhatIsNotOneIsSkipped) {
    const struct {
        const char* text;
        Seeds seeds;
    } cases[] = {
        {"", {}},
        {"room-30001=1532,room-30002=486", {{"room-30001", 1532}, {"room-30002", 486}}},
        {"room-1=0", {{"room-1", 0}}},
        {"a=b=3", {{"a=b", 3}}},
        {"room-1=,=5,room-2,room-3=-1,room-4=12x,,room-5=7", {{"room-5", 7}}},
    };
    for (const auto& c : cases) EXPECT_EQ(RoomViewerSeeds::parse(c.text), c.seeds) << c.text;
}

class RoomViewerSeedsServiceTest : public MainLoopTest {
protected:
    void TearDown() override {
        // The setting lives in shared settings, so it is cleared here before the next test reads
        // it.
        foundation::Settings::shared().reset();
        MainLoopTest::TearDown();
    }
};

TEST_F(RoomViewerSeedsServiceTest, ASeededRoomCountsWhatItsCardSaysOnceTheUserHasJoined) {
    // The setting must be set before seed(), which reads it from the shared settings.
    foundation::Settings::shared().set(RoomViewerSeeds::kSetting, "room-30001=1532");
    auto service = std::make_shared<im::LocalImService>();
    RoomViewerSeeds::seed(*service);

    qvtest::TempDir dir{"quenvox-seeds"};
    im::ImClient client(service, dir.path());
    bool signedIn = false;
    client.login({1400000000, "36862", "1400000000", "quenvox_10001", "sig"}, [&] { signedIn = true; }, {});
    runUntilIdle();
    ASSERT_TRUE(signedIn);
    const auto count = [&] {
        // Starts at -1 so a count callback that never runs fails the check instead of passing with
        // a plausible number.
        std::int64_t n = -1;
        client.getGroupMemberCount("room-30001", [&](std::int64_t c) { n = c; }, {});
        runUntilIdle();
        return n;
    };
    // A room seeded with 1532 reports one fewer until the signed-in user joins, then the full
    // 1532.
    EXPECT_EQ(count(), 1531) << "the others in the room";
    bool joined = false;
    client.joinGroup("room-30001", "", [&] { joined = true; }, {});
    runUntilIdle();
    ASSERT_TRUE(joined);
    EXPECT_EQ(count(), 1532) << "as the room's card says, the user in";
}

}  // namespace
