#pragma once

// OrderSend: a request that places an order ("/confined/createTaskOutroom" for a want order,
// "/confined/nowGrabTaskOutroom" for a grab) told apart by how it failed. A refusal means the
// server answered and placed nothing: its text is shown and the user may try again. No answer
// at all (a transport error, a cancelled request) means the order may well exist on the server,
// paid for; reading it as a failure invites a second, paid order, so the caller says the outcome
// is unknown (kUnknownText, pointing to the order list) instead. The request's end signal of the
// client decides, as for a withdrawal; a session refused (401) ends in neither block, the app
// signs out.
//
//   OrderSend::send(
//       [&](api::FailureBlock failed) { return client.createTaskOutroom(request, answered, failed); },
//       [weak](const std::optional<std::string>& msg) { ... the refusal ... },
//       [weak] { ... OrderSend::kUnknownText ... });
//
// The watch lives with the request's own blocks, so the caller may go before the end: the blocks
// then decide what to show without it. Main thread only.

#include <functional>
#include <optional>
#include <string>

#include "api/ApiTypes.h"

namespace tasks {

class OrderSend {
public:
    static constexpr const char* kUnknownText = "下单结果未知，请查看我的订单";

    using Start = std::function<api::Task(api::FailureBlock failed)>;

    // Runs `start` with the failure block to give the operation; after the request's end,
    // `refused` runs with the server's text when the server refused, or `unanswered` when no
    // answer came. Answers the started task.
    static api::Task send(const Start& start, api::FailureBlock refused, std::function<void()> unanswered);
};

}  // namespace tasks
