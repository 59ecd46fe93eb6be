#pragma once

// Runs a table of server operations against the loopback fixture server. A row names one
// operation: its path, how to call it, the exact body that call sends, the `data` of the replies
// that carry one, its rule, and what the success block receives (as a line of text, see
// CatalogueValueText). Every row is answered in each of a list of ways (accepted, refused with
// or without `data` and `msg`, HTTP 500, cancelled); for each the runner checks that exactly
// one POST with the row's exact body went out, that exactly one block ran, and with what.
//
// What a refusal leads to is the row's rule:
//   Msg     the failure block, with the reply's `msg` (none when the reply has none);
//   Fixed   the failure block, with the row's own text;
//   Always  the success block, with what it makes of `data`;
//   Flag    the success block, saying that the server refused.
// HTTP 500 reaches the failure block with the transport's text, a cancelled call reaches it
// without a text. A failure block that takes a code gets the refusal's code, 0 otherwise.
// A task handed to the success block must be the one the call returned.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiServerTest.h"
#include "api/CatalogueRecorder.h"
#include "api/CatalogueValueText.h"
#include "net/JsonResponseSerializer.h"
#include "support/ServerError.h"

class CatalogueRunner : public ApiServerTest {
public:
    enum class Rule { Msg, Fixed, Always, Flag };

    using Start = std::function<api::Task(api::WebClient&, CatalogueRecorder&)>;

    struct Row {
        std::string name{};
        std::string path{};
        Start start{};
        // The exact text of the request body.
        std::string body{};
        Rule rule = Rule::Msg;
        // Rule::Fixed: the failure text.
        std::string fixedText{};
        // `data` of the replies that carry one (JSON text, sent as it is).
        std::string data = "{}";
        // An accepted reply with `data`; Rule::Flag: every accepted reply.
        std::string accepted{};
        // A reply without `data` that reaches the success block.
        std::string withoutData{};
        // Rule::Always: a refusal with `data`, where that differs from `accepted`.
        std::optional<std::string> refusedWithData{};
        // Rule::Flag: every refusal.
        std::string refused{};
        // The call's failure block takes a code (CatalogueRecorder::failureWithCode()).
        bool withCode = false;
    };

    enum class Answer { Accepted, Refused, Http500, Cancelled };

    // One way of answering every row. The reply's body holds "success", then "code" and "msg"
    // where given, then the row's `data` where `withData`; a cancelled call gets no reply.
    struct Variant {
        const char* name;
        Answer answer;
        bool withData = true;
        std::optional<std::int64_t> code = std::nullopt;
        std::optional<std::string> msg = std::nullopt;
    };

    // The answers of a table that names none: accepted with and without `data`, refused with
    // `data` and `msg`, with `msg` only and bare, and HTTP 500.
    static const std::vector<Variant>& usualVariants();

    // A list reply's `data`: this one element, and whether a next page follows.
    static std::string pageOf(const std::string& element, bool hasNextPage = true);

protected:
    explicit CatalogueRunner(CatalogueValueText::Style style = {});

    // Every row in every variant; stops at the first fatal failure.
    void runRows(const std::vector<Row>& rows,
                 const std::vector<Variant>& variants = usualVariants());

    // Starts the call (the recorder keeps the returned task) and runs the loop until one of
    // its blocks ran, then until idle.
    void startAndWait(const Start& start, CatalogueRecorder& recorder);
    // The one request the server saw for `path`; an empty one (and a failure) otherwise.
    qvtest::FixtureServer::RecordedRequest onlyRequest(const std::string& path);
    // Forgets earlier requests, scripts `reply` once for `path`, then startAndWait() and
    // onlyRequest().
    qvtest::FixtureServer::RecordedRequest callOnce(
        const std::string& path, const Start& start, const qvtest::FixtureServer::Reply& reply,
        CatalogueRecorder& recorder);

    // How this fixture's rows write what a success block received.
    const CatalogueValueText valueText;

private:
    struct Expected {
        std::optional<std::string> received;  // none: the failure block runs
        std::optional<std::string> failureText;
        std::int64_t code = 0;
    };

    void runVariant(const Row& row, const Variant& variant);
    void startAndCancel(const Row& row, CatalogueRecorder& recorder);
    static Expected expectedFor(const Row& row, const Variant& variant);
    static qvtest::FixtureServer::Reply replyFor(const Variant& variant,
                                                      const std::string& data);
};
