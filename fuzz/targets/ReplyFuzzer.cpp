// The server reply path, through its public entry points: the HTTP exchange interpreted (JSON
// parse, null removal, envelope), the debug line's text scrubbed, a record and a page mapped
// from `data`, and the record written back. The envelope and the models, read straight from the
// parser's document, must be what the generic tree (parsed, null keys removed) maps into.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzCheck.h"
#include "api/OperationRules.h"
#include "api/ResponseContainerModel.h"
#include "api/WebClient.h"
#include "foundation/Json.h"
#include "foundation/LogScrubber.h"
#include "foundation/ModelMapper.h"
#include "models/browse/HostInfo.h"
#include "models/live/LiveInfo.h"
#include "net/HttpResponse.h"
#include "net/JsonResponseSerializer.h"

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
    foundation::Json generic;
    if (foundation::parseJson(response.body, generic)) {
        const api::ResponseContainerModel before =
            foundation::ModelMapper::fromJson<api::ResponseContainerModel>(
                foundation::removingNullKeys(std::move(generic)))
                .value_or(api::ResponseContainerModel{});
        const api::ResponseContainerModel& now = outcome.envelope;
        QV_FUZZ_CHECK(now.success == before.success && now.code == before.code &&
                      now.msg == before.msg);
        QV_FUZZ_CHECK(now.data.json() == before.data.json());
        const auto record = [](const api::ResponseContainerModel& envelope) {
            const auto room = Rules::dataAs<live::LiveInfo>(envelope);
            return room ? foundation::ModelMapper::toJsonText(*room) : std::string("none");
        };
        QV_FUZZ_CHECK(record(now) == record(before));
        const auto page = [](const api::ResponseContainerModel& envelope) {
            std::string text = Rules::hasNextPage(envelope) ? "more" : "last";
            for (const auto& host : Rules::dataListAs<browse::HostInfo>(envelope))
                text += foundation::ModelMapper::toJsonText(host);
            return text;
        };
        QV_FUZZ_CHECK(page(now) == page(before));
        // A model read from text (a room line, a pushed payload) is what the generic tree of the
        // same text, null keys kept, maps into.
        foundation::Json kept;
        QV_FUZZ_CHECK(foundation::parseJson(response.body, kept));
        const auto fromTree = foundation::ModelMapper::fromJson<api::ResponseContainerModel>(kept);
        const auto fromText = foundation::ModelMapper::fromJsonText<api::ResponseContainerModel>(response.body);
        QV_FUZZ_CHECK(fromTree.has_value() == fromText.has_value());
        if (fromTree && fromText) {
            QV_FUZZ_CHECK(fromText->success == fromTree->success && fromText->code == fromTree->code &&
                          fromText->msg == fromTree->msg);
            QV_FUZZ_CHECK(fromText->data.json() == fromTree->data.json());
        }
    } else {
        QV_FUZZ_CHECK(net::JsonResponseSerializer::isEmptyBody(response.body));
    }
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
