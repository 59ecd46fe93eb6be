#pragma once

// The channel screens' fixture: the room fixture (a signed-in viewer in the main tab bar, the
// server answering with the shipped fixtures) plus helpers to open a channel's page on the home
// tab's stack, script its rooms and tap them.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browse/ChannelViewController.h"
#include "im/ImTestControls.h"
#include "live/RoomFixture.h"
#include "models/browse/ChannelRequestModel.h"
#include "models/live/LiveInfo.h"
#include "support/TouchDriver.h"
#include "ui/CollectionView.h"
#include "ui/IndexPath.h"

namespace channeltest {

inline constexpr const char* kChannelLivePath = "/open/getChannelLive";
inline constexpr const char* kChannelsPath = "/open/homeChannels";
inline constexpr const char* kEnterPath = "/confined/enterChannel";

inline browse::ChannelRequestModel channel(const std::string& id = "c1", const std::string& name = "音乐") {
    browse::ChannelRequestModel c;
    c.channelId = id;
    c.channelName = name;
    c.channelIconUrl = "http://127.0.0.1/images/channel-" + id + ".png";
    return c;
}

// A room of the lists; `n` picks its ids (room 3000n, group room-3000n).
inline live::LiveInfo room(int n, bool secret = false) {
    live::LiveInfo r = roomtest::room1();
    r.roomId = "3000" + std::to_string(n);
    r.groupId = "room-3000" + std::to_string(n);
    r.name = "主播" + std::to_string(n);
    r.viewerCount = 100 * n;
    r.secret = secret;
    return r;
}

class ChannelTest : public roomtest::RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        for (const char* group : {"room-30002", "room-30003"}) imService().createGroup(group, {roomtest::kHostIm});
    }

    // A channel's page pushed on the home tab's stack, its first page answered.
    std::shared_ptr<browse::ChannelViewController> openChannel(const browse::ChannelRequestModel& c = channel()) {
        const auto before = server.requestCount();
        auto page = browse::ChannelViewController::make();
        page->setCurrentChannel(c);
        homeNavigation()->pushViewController(page, true);
        settle();
        EXPECT_TRUE(awaitReplies(before + 1));
        settle();
        return page;
    }

    // The next page of rooms the server answers.
    void scriptRooms(const std::vector<live::LiveInfo>& rooms, bool hasNext = false) {
        server.replyOnce(api(kChannelLivePath), page(jsonTexts(rooms), hasNext));
    }

    static std::shared_ptr<ui::CollectionViewCell> cellAt(const browse::ChannelViewController& screen, long item) {
        return screen.collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(item, 0));
    }
    // A user's tap on the room at `item`.
    void tapRoom(const browse::ChannelViewController& screen, long item) {
        auto cell = cellAt(screen, item);
        ASSERT_TRUE(cell) << "no cell for item " << item;
        ASSERT_TRUE(qvtest::TouchDriver::tap(cell));
        settle();
    }

    // The IM client's group joins of `groupId` since the last clearImCalls.
    static std::size_t imJoins(const std::string& groupId) {
        const auto calls = im::ImTestControls(im::ImClient::shared()).calls();
        return static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(), [&](const im::ImCall& call) {
            return call.op == "joinGroup" && !call.args.empty() && call.args[0] == groupId;
        }));
    }

    // The rooms' ids in the page's order.
    static std::vector<std::string> roomIds(const browse::ChannelViewController& screen) {
        std::vector<std::string> ids;
        if (screen.lives()) {
            for (const auto& r : *screen.lives()) ids.push_back(r.roomId.value_or(""));
        }
        return ids;
    }
};

}  // namespace channeltest
