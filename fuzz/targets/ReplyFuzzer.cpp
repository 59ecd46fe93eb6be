// The server reply path, through its public entry points: the HTTP exchange interpreted (JSON
// parse, null removal, envelope), the debug line's text scrubbed, a record and a page mapped
// from `data`, and the record written back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "api/OperationRules.h"
#include "api/WebClient.h"
#include "browse/HostInfo.h"
#include "foundation/Json.h"
#include "foundation/LogScrubber.h"
#include "foundation/ModelMapper.h"
#include "live/LiveInfo.h"
#include "net/HttpResponse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    net::HttpResponse response;
    response.statusCode = 200;
    response.headers.set("Content-Type", "application/json; charset=utf-8");
    response.body.assign(reinterpret_cast<const char*>(data), size);

    const api::WebClient::ReplyOutcome outcome = api::WebClient::interpretReply(response, /*withText=*/true);
    if (!outcome.ok) {
        QV_FUZZ_CHECK(!outcome.errorText.empty());
        return 0;
    }
    if (outcome.replyText) foundation::LogScrubber::scrubJsonText(*outcome.replyText);
    using Rules = api::OperationRules;
    if (auto record = Rules::dataAs<live::LiveInfo>(outcome.envelope)) {
        const std::string text = foundation::ModelMapper::toJsonText(*record);
        // What the mapper writes, it reads back.
        QV_FUZZ_CHECK(foundation::ModelMapper::fromJsonText<live::LiveInfo>(text).has_value());
    }
    const auto page = Rules::dataListAs<browse::HostInfo>(outcome.envelope);
    for (const auto& host : page) foundation::ModelMapper::toJsonText(host);
    Rules::hasNextPage(outcome.envelope);
    Rules::dataText(outcome.envelope, "msg");
    Rules::dataInteger(outcome.envelope, "total");
    return 0;
}
