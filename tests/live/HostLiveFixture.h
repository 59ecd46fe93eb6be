#pragma once

// The room fixture with the signed-in user as a host: the host screen pushed on the home tab,
// its publisher the scripted double, the pre-live form filled as a host would.
//
//   class HostScreenTest : public hosttest::HostTest {};
//   TEST_F(HostScreenTest, GoesLive) {
//       auto screen = openHost();          // form shown, channel list loaded
//       fillForm(screen);                  // a valid form
//       goLive(screen);                    // started on the shipped fixture, push started
//   }

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RoomFixture.h"
#include "live/EditLivingInfoView.h"
#include "live/HostLiveViewController.h"
#include "live/LivingInfoView.h"
#include "live/ScriptedLivePusher.h"
#include "live/StartLivingView.h"
#include "support/TextInputDriver.h"
#include "support/TouchDriver.h"
#include "widgets/RLKSwitch.h"
#include "widgets/TagRecords.h"

namespace hosttest {

inline constexpr const char* kStartPath = "/confined/startLiveShow";
inline constexpr const char* kStopPath = "/confined/stopLiveShow";
inline constexpr const char* kExitPath = "/confined/exitChannel";
inline constexpr const char* kChannelsPath = "/open/homeChannels";
// What the shipped start reply gives.
inline constexpr const char* kRoomId = "30100";
inline constexpr const char* kGroupId = "room-30100";
// The start reply's push address, "{media}/~host-10001" with {media} = roomtest::kMediaBase.
inline std::string pushUrl() {
    std::string url = roomtest::kMediaBase;
    url.append("/~host-10001");
    return url;
}
inline constexpr const char* kCover = "http://127.0.0.1/images/cover-demo.png";

class HostTest : public roomtest::RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        // The host's own cover goes into the room record.
        auto record = *shell::QVAPPSingleton::instance().currentLoginUserInfo();
        record.liveCoverUrl = kCover;
        shell::QVAPPSingleton::instance().setCurrentLoginUserInfo(record);
    }

    // The host screen pushed on the home tab and settled; on the form route the channel list
    // has come.
    std::shared_ptr<live::HostLiveViewController> openHost(
        std::shared_ptr<live::HostLiveViewController> screen = live::HostLiveViewController::make()) {
        const auto seen = server.requestCount();
        homeNavigation()->pushViewController(screen, true);
        settle();
        if (!screen->isTaskRoute()) {
            EXPECT_TRUE(awaitReplies(seen + 1));
        }
        advance(1);
        return screen;
    }
    static std::shared_ptr<livevideo::ScriptedLivePusher> pusher() {
        return livevideo::LiveVideoFactory::lastScriptedPusher();
    }
    static std::shared_ptr<live::EditLivingInfoView> row(const std::shared_ptr<live::HostLiveViewController>& screen,
                                                         long tag) {
        return screen->startView()->infoView()->row(tag);
    }
    // A valid form: a title, "免费" on both amount rows, one tag, the private switch off.
    void fillForm(const std::shared_ptr<live::HostLiveViewController>& screen, const std::string& title = "今晚唱歌") {
        using live::LivingInfoView;
        ASSERT_TRUE(screen->startView());
        qvtest::TextInputDriver::type(screen->startView()->infoView()->textField(), title);
        ASSERT_TRUE(qvtest::TouchDriver::tap(row(screen, LivingInfoView::kThresholdTag)->choiceButtons()[0]));
        ASSERT_TRUE(qvtest::TouchDriver::tap(row(screen, LivingInfoView::kTicketTag)->choiceButtons()[0]));
        shell::TagModel tag;
        tag.tagId = "101";
        tag.tagName = "唱歌";
        tag.tagIndex = 1;
        row(screen, LivingInfoView::kTagsTag)->setTags(widgets::TagRecords::wrap({tag}));
        ASSERT_TRUE(qvtest::TouchDriver::tap(row(screen, LivingInfoView::kPrivateTag)->switchView()));
        advance(1);
    }
    // "开始直播" and the start reply handled.
    void tapStart(const std::shared_ptr<live::HostLiveViewController>& screen) {
        const auto seen = server.requestCount();
        ASSERT_TRUE(qvtest::TouchDriver::tap(screen->startView()->startButton()));
        ASSERT_TRUE(awaitReplies(seen + 1));
    }
    // The publisher reports the push started.
    void pushStarts() {
        ASSERT_TRUE(pusher());
        ASSERT_TRUE(pusher()->emit(livevideo::PushEvent::PushStarted));
        runUntilIdle();
    }
    void goLive(const std::shared_ptr<live::HostLiveViewController>& screen) {
        fillForm(screen);
        tapStart(screen);
        pushStarts();
    }
    // The overlay's close flow, confirmed.
    void confirmLeaving(const std::shared_ptr<live::HostLiveViewController>& screen) {
        screen->closeButtonAction();
        ASSERT_TRUE(awaitLeaveQuestion());
        ASSERT_TRUE(tapHintButton(1));
    }
    static std::size_t imJoins(const std::string& groupId) {
        const auto calls = im::ImTestControls(im::ImClient::shared()).calls();
        return static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(), [&](const im::ImCall& c) {
            return c.op == "joinGroup" && !c.args.empty() && c.args[0] == groupId;
        }));
    }
};

}  // namespace hosttest
