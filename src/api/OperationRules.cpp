/*
 * Builds the reply and error callbacks that the API operations hand to WebClient::requestBody,
 * along with small helpers for request parameters and for reading envelope data. msg and fixed
 * wrap an accepted step so that a refused envelope goes to the failure block instead; they differ
 * only in where the refusal text comes from. always and flag let every envelope through to the
 * step. yes, nothing and passFlag adapt plain success blocks into steps. Every block in this file
 * is invoked through call.
 */
#include "api/OperationRules.h"

#include <nlohmann/json.hpp>

#include "api/WebClient.h"

namespace api {

namespace {

// `accepted` with an envelope the server accepted, else `failure` with the text `refusal` reads
// off the envelope; the rule keeps the accepted step's mapper.
template <class Refusal>
ReplyRule unlessRefused(FailureBlock failure, ReplyRule accepted, Refusal refusal) {
    // The failure block, the step and the refusal reader are moved into the lambda, so the rule
    // owns them. The accepted rule is emptied here and must not be used afterward.
    return {[failure = std::move(failure), step = std::move(accepted.block), refusal = std::move(refusal)](
                const Task& task, const ResponseContainerModel& envelope) {
                if (envelope.success) {
                    OperationRules::call(step, task, envelope);
                } else {
                    // The refusal text may be nullopt; failure is then called with no text.
                    OperationRules::call(failure, refusal(envelope));
                }
            },
            std::move(accepted.mapper)};
}

}  // namespace

ReplyRule OperationRules::msg(FailureBlock failure, Accepted accepted) {
    // Forwards the envelope's own msg, which may be absent.
    return unlessRefused(std::move(failure), std::move(accepted),
                         [](const ResponseContainerModel& envelope) { return envelope.msg; });
}

// `text` is copied into the rule once, so every refusal this rule sees reports the same text.
ReplyRule OperationRules::fixed(std::string text, FailureBlock failure, Accepted accepted) {
    return unlessRefused(std::move(failure), std::move(accepted),
                         [text = std::move(text)](const ResponseContainerModel&) {
                             return std::optional<std::string>(text);
                         });
}

ReplyRule OperationRules::always(Accepted accepted) {
    // The step is the block: it runs whatever `success` says.
    return accepted;
}

ReplyRule OperationRules::flag(FlagStep step) {
    return [step = std::move(step)](const Task& task, const ResponseContainerModel& envelope) {
        // The step runs for accepted and refused envelopes alike and receives envelope.success as
        // its flag.
        call(step, task, envelope, envelope.success);
    };
}

ErrorBlock OperationRules::transportFailure(FailureBlock failure) {
    // The task is dropped, and the transport's optional text goes to failure unchanged.
    return [failure = std::move(failure)](const Task&,
                                          const std::optional<std::string>& errorText) {
        call(failure, errorText);
    };
}

OperationRules::Accepted OperationRules::yes(std::function<void(const Task&, bool)> success) {
    return [success = std::move(success)](const Task& task, const ResponseContainerModel&) {
        // Ignores the envelope. Placed behind msg or fixed, true means only that the server
        // accepted the request.
        call(success, task, true);
    };
}

OperationRules::Accepted OperationRules::nothing(std::function<void()> success) {
    return [success = std::move(success)](const Task&, const ResponseContainerModel&) {
        call(success);
    };
}

OperationRules::FlagStep OperationRules::passFlag(std::function<void(const Task&, bool)> success) {
    // Drops the envelope and forwards only the task and the flag that flag computed.
    return [success = std::move(success)](const Task& task, const ResponseContainerModel&,
                                          bool flag) { call(success, task, flag); };
}

foundation::OrderedJson OperationRules::pageParameters(std::int64_t page) {
    foundation::OrderedJson params = foundation::OrderedJson::object();
    WebClient::addPageParameter(params, page);
    return params;
}

void OperationRules::addTexts(foundation::OrderedJson& params,
                              std::initializer_list<TextArgument> texts) {
    // A non-object value, such as null or an array, is replaced by an empty object before any key
    // is set.
    if (!params.is_object()) params = foundation::OrderedJson::object();
    for (const auto& [key, value] : texts) {
        // Absent values are skipped. A present value overwrites an existing key of the same name.
        if (value) params[key] = *value;
    }
}

foundation::OrderedJson OperationRules::texts(std::initializer_list<TextArgument> values) {
    foundation::OrderedJson params = foundation::OrderedJson::object();
    addTexts(params, values);
    return params;
}

bool OperationRules::hasNextPage(const ResponseContainerModel& envelope) {
    // A missing or non-boolean "hasNextPage" counts as no next page.
    return dataBool(envelope, "hasNextPage");
}

std::optional<std::string> OperationRules::dataText(const ResponseContainerModel& envelope,
                                                    const std::string& key) {
    return envelope.data.text(key);
}

std::int64_t OperationRules::dataInteger(const ResponseContainerModel& envelope,
                                         const std::string& key) {
    // Returns 0 when the key is missing, so zero cannot be told apart from an absent value.
    return envelope.data.int64(key).value_or(0);
}

double OperationRules::dataDouble(const ResponseContainerModel& envelope, const std::string& key) {
    return envelope.data.number(key).value_or(0.0);
}

bool OperationRules::dataBool(const ResponseContainerModel& envelope, const std::string& key) {
    // Returns false when the key is absent.
    return envelope.data.boolean(key).value_or(false);
}

}  // namespace api
