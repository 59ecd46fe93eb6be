#pragma once

// The order screens' fixture: a screen test with the app's registrations (the layouts of the
// header, the rows and the refund screen), a signed-in user, the picker's sources at their
// defaults, and helpers for the two list operations, whose screens ask two lists at once (and
// whose footers ask the next page at any drag of a short list): their replies are scripted per
// list type (hType / vType) and page, each answered in its own order.
//
//   class HostListTest : public ordertest::OrderListTest {};
//   TEST_F(HostListTest, ...) {
//       hostReplies().add("1", 1, hostList(hostOrders(1, 3)));
//       auto screen = openHost();            // pushed over a plain root, both lists answered
//   }

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/AppRegistration.h"
#include "foundation/Json.h"
#include "foundation/ModelMapper.h"
#include "models/tasks/HroomTaskOutroom.h"
#include "models/tasks/VRoomTaskOutroom.h"
#include "net/JsonResponseSerializer.h"
#include "shell/BaseViewController.h"
#include "support/ScreenTest.h"
#include "support/ServerError.h"
#include "support/TouchDriver.h"
#include "support/TransitionDriver.h"
#include "support/ViewFinder.h"
#include "support/WidgetFinder.h"
#include "ui/ImagePickerController.h"
#include "ui/Window.h"

namespace ordertest {

inline constexpr const char* kUserId = "10001";
inline constexpr const char* kHostListPath = "/confined/hosterList";
inline constexpr const char* kViewerListPath = "/confined/viewerList";

// The replies of one list operation, chosen by the list type in the request's body (`field`,
// "hType" or "vType") and its page: each type and page has its own queue, answered in order;
// one without a reply left answers the fallback. Safe from the server's threads.
class RepliesByField {
public:
    using Reply = qvtest::FixtureServer::Reply;

    RepliesByField(qvtest::FixtureServer& server, const std::string& path, std::string field, Reply fallback)
        : state_(std::make_shared<State>()) {
        state_->field = std::move(field);
        state_->fallback = std::move(fallback);
        server.onRequest(path, [state = state_](const qvtest::FixtureServer::RecordedRequest& request) {
            foundation::Json body;
            std::string key;
            if (foundation::parseJsonObject(request.body, body)) {
                key = keyOf(foundation::jsonText(body, state->field).value_or(""),
                            foundation::jsonText(body, "p").value_or(""));
            }
            std::lock_guard<std::mutex> lock(state->mutex);
            auto& queue = state->queues[key];
            if (queue.empty()) return state->fallback;
            Reply reply = std::move(queue.front());
            queue.pop_front();
            return reply;
        });
    }

    void add(const std::string& type, int page, Reply reply) {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->queues[keyOf(type, std::to_string(page))].push_back(std::move(reply));
    }

private:
    static std::string keyOf(const std::string& type, const std::string& page) { return type + "/" + page; }

    struct State {
        std::mutex mutex;
        std::string field;
        Reply fallback;
        std::map<std::string, std::deque<Reply>> queues;
    };
    std::shared_ptr<State> state_;
};

// A host's order n: every text filled and numbered.
inline tasks::HroomTaskOutroom hostOrder(int n, const std::string& oStatus = "1") {
    tasks::HroomTaskOutroom o;
    o.sendUserId = std::to_string(20000 + n);
    o.sname = "观众" + std::to_string(n);
    o.savatar = "http://127.0.0.1/images/avatar-" + std::to_string(n) + ".png";
    o.taskId = "h" + std::to_string(n);
    o.title = "订单" + std::to_string(n);
    o.content = "内容" + std::to_string(n);
    o.rewardAmt = std::to_string(100 + n);
    o.ticketAmt = std::to_string(n);
    o.channelName = "音乐";
    o.gender = "1";
    o.oStatus = oStatus;
    o.rStatus = "1";
    o.time = "2026-05-" + std::to_string(10 + n % 20) + " 20:00";
    o.rewardSource = "1";
    return o;
}

inline std::vector<tasks::HroomTaskOutroom> hostOrders(int first, int count) {
    std::vector<tasks::HroomTaskOutroom> list;
    for (int n = first; n < first + count; ++n) list.push_back(hostOrder(n));
    return list;
}

// A viewer's order n with its states.
inline tasks::VRoomTaskOutroom viewerOrder(int n, const std::string& oStatus = "1", const std::string& eStatus = "1") {
    tasks::VRoomTaskOutroom o;
    o.taskId = "v" + std::to_string(n);
    o.title = "想看" + std::to_string(n);
    o.content = "内容" + std::to_string(n);
    o.rewardAmt = std::to_string(50 + n);
    o.ticketAmt = std::to_string(n);
    o.channelName = "频道" + std::to_string(n);
    o.personId = std::to_string(20000 + n);
    o.pname = "主播" + std::to_string(n);
    o.oStatus = oStatus;
    o.eStatus = eStatus;
    o.sDate = "2026-05-0" + std::to_string(1 + n % 9) + " 10:00";
    return o;
}

inline std::vector<tasks::VRoomTaskOutroom> viewerOrders(int first, int count) {
    std::vector<tasks::VRoomTaskOutroom> list;
    for (int n = first; n < first + count; ++n) list.push_back(viewerOrder(n));
    return list;
}

class OrderListTest : public qvtest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        shell::AppRegistration::resetAll();
        registrations_.emplace(shell::AppRegistration::registerAll());
        signIn(kUserId);
        ui::ImagePickerController::resetSourceAvailability();
    }

    void TearDown() override {
        ScreenTest::TearDown();
        ui::ImagePickerController::resetSourceAvailability();
        registrations_.reset();
        shell::AppRegistration::resetAll();
    }

    // The host list's replies by hType and page; unscripted ones answer an empty list.
    RepliesByField& hostReplies() {
        if (!hostReplies_) hostReplies_.emplace(server, api(kHostListPath), "hType", hostList({}));
        return *hostReplies_;
    }
    // The viewer list's replies by vType and page; unscripted ones answer an empty last page.
    RepliesByField& viewerReplies() {
        if (!viewerReplies_) viewerReplies_.emplace(server, api(kViewerListPath), "vType", page({}, false));
        return *viewerReplies_;
    }

    // The host list's reply: {"dataList": [orders]}, no hasNextPage.
    static qvtest::FixtureServer::Reply hostList(const std::vector<tasks::HroomTaskOutroom>& orders) {
        std::string items;
        for (const auto& text : jsonTexts(orders)) items += (items.empty() ? "" : ",") + text;
        return ok(R"({"dataList":[)" + items + "]}");
    }
    static qvtest::FixtureServer::Reply viewerPage(const std::vector<tasks::VRoomTaskOutroom>& orders, bool hasNext) {
        return page(jsonTexts(orders), hasNext);
    }
    // A reply kept back until releaseHeldReplies(): for a request only meant to stay out (not
    // for the order of replies, which the gates set: holdReplies / releaseInOrder).
    static qvtest::FixtureServer::Reply delayed(qvtest::FixtureServer::Reply reply) {
        reply.delaySeconds = 30;
        return reply;
    }

    // A plain base screen as the container's root, so that what a test pushes can go back.
    void showRoot() { show(shell::BaseViewController::make()); }

    // The requests of a list operation for one list type, each as its "p".
    std::vector<std::string> pagesAsked(const std::string& path, const std::string& field, const std::string& value) const {
        std::vector<std::string> pages;
        for (const auto& r : requestsTo(path)) {
            if (bodyField(r, field) == value) pages.push_back(bodyField(r, "p").value_or("?"));
        }
        return pages;
    }

    // Runs the loop until `done` holds (real time, bounded), then what is ready.
    bool runUntil(const std::function<bool()>& done) {
        const bool ok = loop().runUntil(done, kWait);
        runUntilIdle();
        return ok;
    }

    std::vector<std::string> toasts(const std::shared_ptr<shell::BaseViewController>& screen) const {
        return qvtest::WidgetFinder::toastTexts(screen->view());
    }

private:
    std::optional<shell::AppRegistration> registrations_;
    std::optional<RepliesByField> hostReplies_;
    std::optional<RepliesByField> viewerReplies_;
};

}  // namespace ordertest
