// The fixture server's books (src/app/fixtures/): what the app sends, read into what the server
// keeps (amounts, counts, ids, profile fields, a channel) and shaped into its replies. Whatever a
// request holds, the server answers it with a reply of its own, never a crash, and a JSON reply
// stays a JSON object. The state accumulates across inputs, as a running server's does.
//
// An input is one request: its first byte chooses the session (none, the demo account, the
// newcomer), the rest up to the first line break is the operation path ("/confined/sendGift"),
// and what follows is the body.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "fixtures/FixtureService.h"
#include "foundation/Json.h"
#include "support/FixtureServer.h"
#include "support/FixtureSet.h"

namespace {

struct World {
    std::unique_ptr<qvtest::FixtureServer> server;
    std::unique_ptr<fixtures::FixtureService> service;
    std::string tickets[2];  // the demo account's and the newcomer's
    std::string accounts[2] = {"10001", "10005"};
};

World& world() {
    static World* instance = new World();
    return *instance;
}

qvtest::FixtureServer::RecordedRequest requestTo(std::string_view operation, std::string body) {
    qvtest::FixtureServer::RecordedRequest request;
    request.method = "POST";
    request.path = std::string(qvtest::kContextPath) + std::string(operation);
    request.target = request.path;
    request.headers = {{"Content-Type", "application/json"}};
    request.body = std::move(body);
    return request;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    World& w = world();
    auto set = qvtest::FixtureSet::load(qvtest::FixtureSet::shippedDir());
    QV_FUZZ_CHECK(set.has_value());
    w.server = std::make_unique<qvtest::FixtureServer>();
    // No state folder: the books keep their state in memory.
    w.service = std::make_unique<fixtures::FixtureService>(*w.server, std::move(*set), fixtures::FixtureService::Options{});
    const char* phones[2] = {"13800138000", "13800138005"};
    for (int i = 0; i < 2; ++i) {
        const auto reply = w.service->answer(
            requestTo("/open/phoneLogin", std::string(R"({"phone":")") + phones[i] + R"(","psw":"demo1234"})"));
        foundation::Json signedIn;
        QV_FUZZ_CHECK(foundation::parseJsonObject(reply.body, signedIn));
        w.tickets[i] = foundation::jsonText(foundation::jsonMember(signedIn, "data"), "ticket").value_or("");
        QV_FUZZ_CHECK(!w.tickets[i].empty());
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    World& w = world();
    const int session = data[0] % 3;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t lineEnd = rest.find('\n');
    const std::string_view operation = rest.substr(0, lineEnd);
    const std::string body(lineEnd == std::string_view::npos ? std::string_view() : rest.substr(lineEnd + 1));
    auto request = requestTo(operation, body);
    if (session > 0) {
        request.headers.emplace_back("userId", w.accounts[session - 1]);
        request.headers.emplace_back("ticket", w.tickets[session - 1]);
    }
    const auto reply = w.service->answer(request);
    QV_FUZZ_CHECK(reply.status >= 200 && reply.status < 600);
    if (reply.contentType.find("json") != std::string::npos) {
        foundation::Json envelope;
        QV_FUZZ_CHECK(foundation::parseJsonObject(reply.body, envelope));
    }
    return 0;
}
