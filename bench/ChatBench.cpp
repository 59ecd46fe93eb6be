// The one-to-one chat as its history grows, against the same step on a short chat in the same
// run (the baseline). Budgets: one received message ≤ 1 ms of main loop with 10,000 rows held;
// one pull of older messages ≤ 5 ms at any depth.
//
// BM_ChatReceiveGrowth/rows/batch: the chat holding `rows` rows (paged in as the user pulls them)
// receives 50 deliveries of `batch` of the peer's messages each (one service delivery, one
// listener call), 37 s apart, each message dispatched by the app's listener. Per delivery: the
// main loop's time from the delivery to idle and the table laid out (the notifications, the rows,
// the table's update), given per message. Mean and worst, beside the same with 20 rows.
//
// BM_ChatPageBack/N: a chat opened on a history of N messages (37 s apart, so the time lines
// change as they do in a chat) is pulled back page by page to its start. Per pull: the main
// loop's time from the request to idle and the table laid out (the client's page read, the
// rows, the table's update). Mean over the first 10 pulls (the baseline), over the last 10, the
// slowest, and the whole history's total.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "LogLevel.h"
#include "ProcessMeasures.h"
#include "api/QVAPPSingleton.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "foundation/UserDefaults.h"
#include "foundation/VirtualClock.h"
#include "im/Conversation.h"
#include "im/ImClient.h"
#include "im/ImTestControls.h"
#include "im/LocalImService.h"
#include "im/MessageListener.h"
#include "im/TextElem.h"
#include "models/shell/UserInfo.h"
#include "profile/ChatViewController.h"
#include "shell/AppDelegate.h"
#include "support/TempDir.h"
#include "ui/RefreshControl.h"
#include "ui/TableView.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kOwnIm = "quenvox_me";
constexpr const char* kPeerIm = "quenvox_peer";
constexpr double kApart = 37;  // seconds between two lines of the history

// A signed-in user whose IM client talks to a fresh in-process service, with a history of
// `lines` messages from the peer, and the chat with that peer opened on it.
class ChatSession {
public:
    explicit ChatSession(int lines) {
        foundation::RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
        foundation::Settings::shared().set("data.dir", dir_.path());
        foundation::UserDefaults::resetStandard(dir_.path());
        shell::QVAPPSingleton::resetForTesting();
        shell::UserInfo record;
        record.userId = "10001";
        record.txIdentifier = kOwnIm;
        shell::QVAPPSingleton::instance().setCurrentLoginUserInfo(record);
        auto& client = im::ImClient::resetShared(service_, dir_.path());
        im::ImTestControls(client).setRecording(false);
        bool loggedIn = false;
        client.login({1400000000, "36862", "1400000000", kOwnIm, "sig"}, [&] { loggedIn = true; }, {});
        loop().runUntilIdle();
        if (!loggedIn) return;
        // The app's own listener: one C2CMessagesNotification per text element.
        client.setMessageListener(std::weak_ptr<im::MessageListener>(dispatch_));
        for (int i = 0; i < lines; ++i) {
            receive("第" + std::to_string(i) + "句，说说今天的事");
            loop().advance(kApart);
        }
        loop().runUntilIdle();
        controls().waitForStoreCheckpoints();
        shell::UserBaseInfo peer;
        peer.name = "对方";
        chat_ = profile::ChatViewController::initWithConversation(
            client.getConversation(im::ConversationType::C2C, kPeerIm), peer);
        chat_->view();  // builds the screen: the latest line, then the first page
        loop().runUntilIdle();
        chat_->tableView()->layoutIfNeeded();
        ok_ = true;
    }
    ~ChatSession() {
        chat_.reset();
        im::ImClient::resetShared();
        foundation::Settings::shared().reset();
        shell::QVAPPSingleton::resetForTesting();
    }
    ChatSession(const ChatSession&) = delete;
    ChatSession& operator=(const ChatSession&) = delete;

    bool ok() const { return ok_; }
    profile::ChatViewController& chat() { return *chat_; }
    static foundation::RunLoop& loop() { return foundation::RunLoop::main(); }
    static im::ImTestControls controls() { return im::ImTestControls(im::ImClient::shared()); }

    // A line from the peer, stored by the client now and dispatched on the loop's next turn.
    void receive(const std::string& text) {
        service_->injectIncoming(kOwnIm, kPeerIm, im::ConversationType::C2C, "", {im::TextElem::make(text)});
    }
    // One pull of older messages; false once the start has been reached.
    bool pull() {
        if (chat_->refreshHeader()->isHidden()) return false;
        chat_->loadMoreDatas();
        loop().runUntilIdle();
        chat_->tableView()->layoutIfNeeded();
        return true;
    }
    bool pullAll(std::size_t rows) {
        while (chat_->dataSource().size() < rows && pull()) {
        }
        return chat_->dataSource().size() >= rows;
    }

private:
    qvtest::TempDir dir_{"quenvox-chat-bench"};
    std::shared_ptr<im::LocalImService> service_ = std::make_shared<im::LocalImService>();
    std::shared_ptr<shell::AppDelegate> dispatch_ = shell::AppDelegate::make();
    std::shared_ptr<profile::ChatViewController> chat_;
    bool ok_ = false;
};

struct Times {
    double mean = 0;
    double worst = 0;
};

Times summary(const std::vector<double>& ms) {
    if (ms.empty()) return {};
    return {std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size()),
            *std::max_element(ms.begin(), ms.end())};
}

// Milliseconds of main loop per received message, delivery by delivery of `batch` messages, for
// a chat holding `rows` rows; empty when the chat could not be set up.
std::vector<double> receiveTimes(int rows, int batch) {
    constexpr int kDeliveries = 50;
    ChatSession session(rows);
    if (!session.ok() || !session.pullAll(static_cast<std::size_t>(rows))) return {};
    auto& chat = session.chat();
    std::vector<double> ms;
    for (int i = 0; i < kDeliveries; ++i) {
        if (batch == 1) {
            session.receive("新消息" + std::to_string(i));
        } else {
            std::vector<im::ImTestControls::Incoming> lines;
            for (int k = 0; k < batch; ++k) {
                lines.push_back({kPeerIm, im::ConversationType::C2C, "",
                                 {im::TextElem::make("新消息" + std::to_string(i) + "-" + std::to_string(k))}});
            }
            ChatSession::controls().injectBatch(lines);
        }
        const auto start = Clock::now();
        ChatSession::loop().runUntilIdle();
        chat.tableView()->layoutIfNeeded();
        ms.push_back(qvbench::msSince(start) / batch);
        ChatSession::loop().advance(kApart);  // the scroll to the bottom plays out, untimed
        ChatSession::controls().waitForStoreCheckpoints();
    }
    if (chat.dataSource().size() != static_cast<std::size_t>(rows + kDeliveries * batch)) return {};
    return ms;
}

void BM_ChatReceiveGrowth(benchmark::State& state) {
    const qvbench::LogLevelScope level;
    const auto rows = static_cast<int>(state.range(0));
    const auto batch = static_cast<int>(state.range(1));
    Times base;
    Times large;
    for (auto _ : state) {
        const auto small = receiveTimes(20, batch);
        const auto held = receiveTimes(rows, batch);
        if (small.empty() || held.empty()) return state.SkipWithError("the chat did not reach its rows");
        base = summary(small);
        large = summary(held);
    }
    state.counters["ms_per_message"] = large.mean;
    state.counters["worst_ms"] = large.worst;
    state.counters["baseline_ms_20_rows"] = base.mean;
    state.counters["ratio"] = base.mean > 0 ? large.mean / base.mean : 0;
    std::printf("chat receive with %d rows, %d per delivery: %.3f ms per message, %.3f worst (budget 1 ms: %.2f of "
                "it); 20 rows: %.3f, %.3f worst (ratio %.1f)\n",
                rows, batch, large.mean, large.worst, large.worst / 1.0, base.mean, base.worst,
                base.mean > 0 ? large.mean / base.mean : 0);
}
BENCHMARK(BM_ChatReceiveGrowth)
    ->ArgNames({"rows", "batch"})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({10000, 20})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_ChatPageBack(benchmark::State& state) {
    const qvbench::LogLevelScope level;
    const auto lines = static_cast<int>(state.range(0));
    std::vector<double> ms;
    for (auto _ : state) {
        ms.clear();
        ChatSession session(lines);
        if (!session.ok()) return state.SkipWithError("IM login failed");
        while (true) {
            const auto start = Clock::now();
            if (!session.pull()) break;
            ms.push_back(qvbench::msSince(start));
        }
        if (session.chat().dataSource().size() != static_cast<std::size_t>(lines)) {
            return state.SkipWithError("the chat did not page back to its start");
        }
    }
    const std::size_t n = std::min<std::size_t>(10, ms.size());
    const Times first = summary({ms.begin(), ms.begin() + static_cast<long>(n)});
    const Times last = summary({ms.end() - static_cast<long>(n), ms.end()});
    const Times all = summary(ms);
    const double total = all.mean * static_cast<double>(ms.size());
    state.counters["first10_ms_per_pull"] = first.mean;
    state.counters["last10_ms_per_pull"] = last.mean;
    state.counters["worst_ms"] = all.worst;
    state.counters["total_ms"] = total;
    state.counters["ratio"] = first.mean > 0 ? last.mean / first.mean : 0;
    std::printf("chat page-back through %d lines: %.3f ms per pull over the last 10 pulls, %.3f over the first "
                "10 (ratio %.1f), slowest %.3f (budget 5 ms: %.2f of it), %.1f ms in all over %zu pulls\n",
                lines, last.mean, first.mean, first.mean > 0 ? last.mean / first.mean : 0, all.worst,
                all.worst / 5.0, total, ms.size());
}
BENCHMARK(BM_ChatPageBack)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
