// The two order screens ("我是主播", the host's, and "我是观众", the viewer's) paging their first
// list through 50 pages (1,000 orders) from the loopback fixture server, as a user scrolling to
// the end does: each load-more asks the next page through the API client, the reply is mapped,
// appended and the table reloaded, then laid out at its end. The screen is pushed on the window of
// the screen tests' fixture (the app's registrations, a signed-in user); its other list answers
// one empty page.
//
// Per load-more: the wall time from the call to the new rows laid out (the loopback round trip
// included), and the main thread's own CPU time over it. The baseline in the same run is the
// same step over the first 10 pages (20 to 220 rows), beside the last 10 (800 to 1,000 rows):
// nothing should be redone for the rows already there, so the ratio should stay near 1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "LogLevel.h"
#include "PageReply.h"
#include "tasks/HostViewController.h"
#include "tasks/OrderListFixture.h"
#include "tasks/ViewerViewController.h"
#include "ui/TableView.h"

namespace {

constexpr int kPages = 50;
constexpr int kPageSize = 20;

// The "p" and the list type (`field`) a list request asks for; page 0 when unreadable.
struct Asked {
    int page = 0;
    std::string type;
};
Asked asked(const qvtest::FixtureServer::RecordedRequest& request, const char* field) {
    const auto body = nlohmann::json::parse(request.body, nullptr, false);
    Asked out;
    if (!body.is_object()) return out;
    if (body.contains("p") && body["p"].is_number_integer()) out.page = body["p"].get<int>();
    if (body.contains(field) && body[field].is_string()) out.type = body[field].get<std::string>();
    return out;
}

class OrderListsBench : public ordertest::OrderListTest {
public:
    void TestBody() override {}

    // The fixture set up, both list operations answering: the waiting orders ("1") in 50 pages
    // of 20, the other type one empty page.
    void start() {
        SetUp();
        qvbench::LogLevelScope::apply();
        server.onRequest(api(ordertest::kHostListPath), [](const qvtest::FixtureServer::RecordedRequest& r) {
            const auto a = asked(r, "hType");
            std::vector<tasks::HroomTaskOutroom> orders;
            if (a.type == tasks::HostViewController::kNoSeeType && a.page >= 1 && a.page <= kPages) {
                orders = ordertest::hostOrders((a.page - 1) * kPageSize, kPageSize);
                for (auto& o : orders) o.savatar = "";  // no fetch: the placeholder shows
            }
            return hostList(orders);
        });
        server.onRequest(api(ordertest::kViewerListPath), [](const qvtest::FixtureServer::RecordedRequest& r) {
            const auto a = asked(r, "vType");
            if (a.type != tasks::ViewerViewController::kNoSeeType || a.page < 1 || a.page > kPages) {
                return viewerPage({}, false);
            }
            return viewerPage(ordertest::viewerOrders((a.page - 1) * kPageSize, kPageSize), a.page < kPages);
        });
        showRoot();
    }
    void finish() { TearDown(); }

    // `screen` pushed, both its lists answered.
    template <class Screen>
    std::shared_ptr<Screen> open(std::shared_ptr<Screen> screen) {
        auto pushed = push(std::move(screen));
        if (!awaitReplies(2)) return nullptr;
        settle();
        return pushed;
    }

    // Load-mores of the screen's first list until it holds 50 pages, each laid out at its end;
    // nothing when a page did not come.
    template <class Screen>
    std::optional<qvbench::PageTimes> pageToTheEnd(Screen& screen) {
        using Which = typename Screen::Which;
        const auto& table = screen.noSeeTableView();
        auto rows = [&] { return ordersOf(screen).size(); };
        if (rows() != static_cast<std::size_t>(kPageSize)) return std::nullopt;
        bool complete = true;
        const auto times = qvbench::timePages(kPages - 1, [&](int p) {
            const auto wanted = static_cast<std::size_t>(p + 2) * kPageSize;
            screen.loadMore(Which::NoSee);
            complete = complete && loop().runUntil([&] { return rows() == wanted; }, kWait);
            table->layoutIfNeeded();
            table->setContentOffset({0, std::max(0.0, table->contentSize().height - table->bounds().size.height)});
            table->layoutIfNeeded();
        });
        if (!complete || rows() != static_cast<std::size_t>(kPages * kPageSize)) return std::nullopt;
        return times;
    }

private:
    static const std::vector<tasks::HostViewController::Order>& ordersOf(const tasks::HostViewController& s) {
        return s.noSeeDatas();
    }
    static const std::vector<tasks::VRoomTaskOutroom>& ordersOf(const tasks::ViewerViewController& s) {
        return s.willSeeArray();
    }
};

template <class Screen>
void pageOrderList(benchmark::State& state, const char* name) {
    const qvbench::LogLevelScope level;
    qvbench::PageTimes times;
    for (auto _ : state) {
        OrderListsBench bench;
        bench.start();
        auto screen = bench.open(Screen::make());
        const auto paged = screen ? bench.pageToTheEnd(*screen) : std::nullopt;
        screen.reset();
        bench.finish();
        if (!paged) return state.SkipWithError("a page did not come");
        times = *paged;
    }
    qvbench::reportPages(state, std::string(name) + ", 50 pages to 1,000 orders", times);
}

void BM_HostOrdersPage50(benchmark::State& state) {
    pageOrderList<tasks::HostViewController>(state, "host's orders (想看我)");
}
BENCHMARK(BM_HostOrdersPage50)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ViewerOrdersPage50(benchmark::State& state) {
    pageOrderList<tasks::ViewerViewController>(state, "viewer's orders (not seen)");
}
BENCHMARK(BM_ViewerOrdersPage50)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
