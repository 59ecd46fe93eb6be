// The private messages' two screens under load.
//
// BM_ConversationListLoad/N: the conversation list's load with N private conversations, from the
// build of its view to the rows in the table: one profile request per peer to the loopback
// fixture server (six connections at a time, as the client allows), the answer built once the
// last has ended. Real time per load.
//
// BM_ChatReceive/held/perDelivery: the chat holding `held` messages (paged in as the user pulls
// them) receiving the peer's messages, `perDelivery` in one delivery of the service, each
// dispatched by the app's listener (one notification per text element). Each message
// rebuilds the rows from the whole history. The messages lie 37 s apart. Figures: the main
// loop's real time per received message, and per delivery.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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
#include "profile/ChatViewController.h"
#include "profile/MessageRecordViewController.h"
#include "shell/AppDelegate.h"
#include "shell/QVAPPSingleton.h"
#include "shell/UserInfo.h"
#include "support/FixtureServer.h"
#include "support/TempDir.h"
#include "ui/TableView.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kWait = 60.0;
constexpr const char* kMe = "quenvox_me";
constexpr const char* kPeer = "quenvox_peer";

// A signed-in user of the app (session, record, IM login) over a fresh in-process IM service,
// and a server answering every profile request with the profile of the IM identity asked for.
class MessagesBench {
public:
    MessagesBench() {
        foundation::RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
        auto& settings = foundation::Settings::shared();
        settings.set("data.dir", dir_.path());
        settings.set("server.host", "127.0.0.1:" + std::to_string(server_.port()));
        foundation::UserDefaults::resetStandard(dir_.path());
        shell::QVAPPSingleton::resetForTesting();
        auto& session = shell::QVAPPSingleton::instance();
        session.cacheUserIDAndTicket("10001", "ticket-of-the-bench");
        shell::UserInfo record;
        record.userId = "10001";
        record.txIdentifier = kMe;
        session.setCurrentLoginUserInfo(record);
        server_.onRequest("/quenvox-web/confined/getSimpleUserData", [](const qvtest::FixtureServer::RecordedRequest& r) {
            const auto body = nlohmann::json::parse(r.body, nullptr, false);
            const std::string target = body.is_object() ? body.value("targetId", "") : "";
            const nlohmann::json data = {{"userId", "u-" + target}, {"name", "用户" + target}, {"txIdentifier", target}};
            return qvtest::FixtureServer::Reply::json(
                nlohmann::json{{"success", true}, {"code", 0}, {"msg", ""}, {"data", data}}.dump());
        });
        service_ = std::make_shared<im::LocalImService>();
        auto& client = im::ImClient::resetShared(service_, dir_.path());
        im::ImTestControls(client).setRecording(false);
        bool loggedIn = false;
        client.login({1400000000, "36862", "1400000000", kMe, "sig"}, [&] { loggedIn = true; }, {});
        foundation::RunLoop::main().runUntilIdle();
        ok_ = loggedIn;
        client.setMessageListener(std::weak_ptr<im::MessageListener>(dispatch_));
        profile::MessageRecordViewController::registerLayout();
    }

    ~MessagesBench() {
        profile::MessageRecordViewController::unregisterLayout();
        im::ImClient::resetShared();
        foundation::Settings::shared().reset();
        shell::QVAPPSingleton::resetForTesting();
    }

    bool ok() const { return ok_; }
    im::LocalImService& service() { return *service_; }
    qvtest::FixtureServer& server() { return server_; }

private:
    qvtest::TempDir dir_{"quenvox-messages-bench"};
    qvtest::FixtureServer server_;
    std::shared_ptr<im::LocalImService> service_;
    // The app's own listener, which posts one C2CMessagesNotification per text element of each
    // one-to-one message.
    std::shared_ptr<shell::AppDelegate> dispatch_ = shell::AppDelegate::make();
    bool ok_ = false;
};

std::vector<std::shared_ptr<im::Elem>> line(const std::string& text) { return {im::TextElem::make(text)}; }

void BM_ConversationListLoad(benchmark::State& state) {
    const auto peers = static_cast<int>(state.range(0));
    MessagesBench bench;
    if (!bench.ok()) return state.SkipWithError("IM login failed");
    for (int i = 0; i < peers; ++i) bench.service().injectIncoming(kMe, "quenvox_" + std::to_string(30000 + i), im::ConversationType::C2C, "", line("你好"));
    foundation::RunLoop::main().runUntilIdle();
    for (auto _ : state) {
        auto list = profile::MessageRecordViewController::make();
        list->view();  // builds the screen, whose header starts the first load
        const bool loaded = foundation::RunLoop::main().runUntil(
            [&] { return static_cast<int>(list->userInfos().size()) == peers; }, kWait);
        if (!loaded) return state.SkipWithError("the list did not load");
        list->tableView()->layoutIfNeeded();
        bench.server().clearRequests();
    }
    state.counters["conversations"] = peers;
}
BENCHMARK(BM_ConversationListLoad)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChatReceive(benchmark::State& state) {
    const auto held = static_cast<int>(state.range(0));
    const auto perDelivery = static_cast<int>(state.range(1));
    MessagesBench bench;
    if (!bench.ok()) return state.SkipWithError("IM login failed");
    auto& loop = foundation::RunLoop::main();
    // A message every 37 s of the virtual clock, so the time texts differ as they do in a chat.
    for (int i = 0; i < held; ++i) {
        bench.service().injectIncoming(kMe, kPeer, im::ConversationType::C2C, "", line("第" + std::to_string(i) + "句，说说今天的事"));
        loop.advance(37);
    }
    loop.runUntilIdle();
    im::ImTestControls(im::ImClient::shared()).waitForStoreCheckpoints();

    shell::UserBaseInfo peer;
    peer.name = "对方";
    auto chat = profile::ChatViewController::initWithConversation(
        im::ImClient::shared().getConversation(im::ConversationType::C2C, kPeer), peer);
    chat->view();
    loop.runUntilIdle();
    // The user pulls the history in, page by page.
    while (static_cast<int>(chat->historyMessages().size()) < held && !chat->refreshHeader()->isHidden()) {
        chat->loadMoreDatas();
        loop.runUntilIdle();
    }
    if (static_cast<int>(chat->historyMessages().size()) < held) return state.SkipWithError("the history did not load");

    double seconds = 0;
    long messages = 0;
    long deliveries = 0;
    for (auto _ : state) {
        std::vector<im::ImTestControls::Incoming> batch;
        for (int i = 0; i < perDelivery; ++i) {
            batch.push_back({kPeer, im::ConversationType::C2C, "", line("新消息" + std::to_string(messages + i))});
        }
        im::ImTestControls(im::ImClient::shared()).injectBatch(batch);
        const auto start = Clock::now();
        loop.runUntilIdle();
        state.PauseTiming();
        loop.advance(37);
        state.ResumeTiming();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        messages += perDelivery;
        ++deliveries;
        state.PauseTiming();
        im::ImTestControls(im::ImClient::shared()).waitForStoreCheckpoints();
        state.ResumeTiming();
    }
    state.counters["ms_per_message"] = messages ? 1000 * seconds / static_cast<double>(messages) : 0;
    state.counters["ms_per_delivery"] = deliveries ? 1000 * seconds / static_cast<double>(deliveries) : 0;
    state.counters["rows"] = static_cast<double>(chat->dataSource().size());
}
BENCHMARK(BM_ChatReceive)->Args({1000, 1})->Args({1000, 20})->Args({10000, 1})->Args({10000, 20})->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
