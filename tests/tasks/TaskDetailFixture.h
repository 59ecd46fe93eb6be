#pragma once

// The task detail's fixture: the room fixture (a signed-in user in the main tab bar, the app's
// registrations, the server answering with the shipped fixtures, live video from the scripted
// doubles) plus a want order, the detail pushed on the home tab, the grab button, the grab
// question and what the grab pushed. The signed-in user grabs as a host.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "live/HostLiveViewController.h"
#include "live/RoomFixture.h"
#include "models/shell/TagModel.h"
#include "models/tasks/TaskInfo.h"
#include "support/ListDriver.h"
#include "support/TouchDriver.h"
#include "support/WidgetFinder.h"
#include "tasks/GrabTaskFlow.h"
#include "tasks/TaskDetailViewController.h"
#include "ui/Button.h"
#include "ui/TableView.h"
#include "widgets/HintAlertView.h"

namespace tasktest {

inline constexpr const char* kGrabPath = "/confined/nowGrabTaskOutroom";
// The shipped grab reply.
inline constexpr const char* kGrabbedRoom = "30200";
inline constexpr const char* kGrabbedChannel = "c1";
inline constexpr const char* kGrabbedGroup = "room-30200";
inline std::string grabbedPushUrl() { return std::string(roomtest::kMediaBase) + "/~host-10001"; }

inline shell::TagModel tag(const std::string& id, const std::string& name) {
    shell::TagModel t;
    t.tagId = id;
    t.tagName = name;
    t.tagIndex = 1;
    return t;
}

// A want order of another user, with two tags and every text filled.
inline tasks::TaskInfo order(const std::string& taskId = "t1") {
    tasks::TaskInfo o;
    o.taskId = taskId;
    o.taskTitle = "想看主播在海边弹唱一首老歌";
    o.taskContent = "带上吉他，唱一首老歌";
    o.taskBeginDate = "2026-12-20 20:00";
    o.quenvoxAmt = "50";
    o.ticketAmt = "5";
    o.channelName = "音乐";
    o.sendUserId = "10101";
    o.sname = "用户1";
    o.savatar = "http://127.0.0.1/images/avatar-host1.png";
    o.gender = "0";
    o.location = "浙江 杭州";
    o.tags = {tag("100", "音乐"), tag("101", "户外")};
    return o;
}

class TaskDetailTest : public roomtest::RoomTest {
protected:
    // The detail of `o` pushed on the home tab and settled.
    std::shared_ptr<tasks::TaskDetailViewController> openDetail(const tasks::TaskInfo& o = order()) {
        auto screen = tasks::TaskDetailViewController::initWithTaskInfo(o);
        homeNavigation()->pushViewController(screen, true);
        settle();
        return screen;
    }
    // What the rows show, top to bottom.
    static std::vector<std::string> rowTexts(const tasks::TaskDetailViewController& screen) {
        screen.tableView()->layoutIfNeeded();
        return qvtest::ListDriver::visibleTexts(screen.tableView());
    }
    // The user's tap on the grab button.
    void tapGrab(const tasks::TaskDetailViewController& screen) {
        ASSERT_TRUE(qvtest::TouchDriver::tap(screen.rushLiveButton()));
        settle();
    }
    // The grab question on screen, or null.
    std::shared_ptr<live::HintAlertView> question() const { return roomHint(); }
    // Taps "取消" (0) or "确定" (1) of the grab question.
    void answer(std::size_t button) { ASSERT_TRUE(tapHintButton(button)); }
    // The host screens on the home tab's stack.
    std::vector<std::shared_ptr<live::HostLiveViewController>> hostScreens() const {
        std::vector<std::shared_ptr<live::HostLiveViewController>> found;
        for (const auto& screen : stack()) {
            if (auto host = std::dynamic_pointer_cast<live::HostLiveViewController>(screen)) found.push_back(host);
        }
        return found;
    }
};

}  // namespace tasktest
