#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/FixtureServer.h"

namespace qvtest {

// The canned server replies kept under tests/fixtures/ (docs/fixtures.md): one file per
// operation path, each holding named variants of the reply. The fixture process serves them
// and tests load the same files through this class, so the app and its tests never disagree
// about the server. No gtest inside: the fixture process links it.
//
//   std::string error;
//   auto set = qvtest::FixtureSet::load(qvtest::FixtureSet::shippedDir(), &error);
//   const auto* login = set->find("/open/phoneLogin");
//   server.reply(qvtest::kContextPath + login->path,
//                qvtest::replyOf(*login->variant("wrongPassword"), {}));

// The context path the app puts before every operation path ("/quenvox-web/open/getFlag").
inline constexpr std::string_view kContextPath = "/quenvox-web";

// One named reply of an operation.
struct FixtureVariant {
    // One test on the request's JSON body; a variant is chosen only when all of its hold.
    struct Condition {
        enum class Kind { Equals, Present, Absent };
        std::string key;
        Kind kind = Kind::Equals;
        // Kind::Equals: the value as text (numbers and booleans read as the app's coercion
        // writes them: 7 -> "7", true -> "1").
        std::string value;
    };

    std::string name;
    int status = 200;
    // Compact JSON text of the reply, placeholders not yet replaced.
    std::string body;
    std::vector<Condition> when;
    // The account this reply signs in: its ticket replaces "{ticket}".
    std::optional<std::string> account;

    // Whether every condition holds for this request body (a body that is not a JSON object
    // has no keys).
    bool matches(std::string_view requestBody) const;
};

// Every variant of one operation.
struct Fixture {
    // The operation path, "/open/getFlag" (from the file's place under the folder).
    std::string path;
    // The file it was read from.
    std::string file;
    // The model the default reply's `data` maps into ("" none), and whether `data` is a page
    // ({"dataList": [records], "hasNextPage"}) or a plain list ({"dataList": [records]}, for
    // operations that read no "hasNextPage") rather than one record. At most one of the two.
    std::string model;
    bool page = false;
    bool list = false;
    // Fields of that model the default reply may leave at their default values.
    std::vector<std::string> mayBeDefault;
    std::string defaultName;
    // The variants a server chooses from, in order: the first whose conditions hold.
    std::vector<std::string> serve;
    std::vector<FixtureVariant> variants;

    const FixtureVariant* variant(std::string_view name) const;
    const FixtureVariant& defaultVariant() const;
    // What a server answers this request body with (never null: the last variant to serve has
    // no conditions).
    const FixtureVariant& choose(std::string_view requestBody) const;
};

// The values of the placeholders in replies.
struct FixturePlaceholders {
    std::string server;  // {server}: "http://127.0.0.1:PORT" of the fixture server
    std::string media;   // {media}: "rtmp://127.0.0.1:PORT/live" of the media server
    std::string ticket;  // {ticket}: the signed-in account's session ticket
};

// `text` with every placeholder replaced; the values are written as JSON string content.
std::string expandPlaceholders(std::string_view text, const FixturePlaceholders& values);

// The variant as a fixture server reply (JSON, its status, placeholders replaced).
FixtureServer::Reply replyOf(const FixtureVariant& variant, const FixturePlaceholders& values);

class FixtureSet {
public:
    // Reads every "*.json" file below the folders of `dir` (files at its top level are not
    // operations: the screen register lives there). Nothing on a file that does not follow the
    // format; `error` then names the file and the fault.
    static std::optional<FixtureSet> load(const std::string& dir, std::string* error = nullptr);
    // tests/fixtures of the source tree.
    static std::string shippedDir();

    const Fixture* find(std::string_view path) const;
    // By path.
    const std::vector<Fixture>& fixtures() const { return fixtures_; }

    // The stream names rooms are played from: what follows "{media}/" in any reply, sorted,
    // each once.
    std::vector<std::string> streamNames() const;
    // The IM group of each room the replies list and its viewers: every record of any reply
    // that has both a "groupId" and a "viewerCount", by group, sorted. A group listed with more
    // than one count keeps the largest (a check in FixtureFilesTest keeps them equal).
    std::vector<std::pair<std::string, std::int64_t>> roomViewers() const;
    // The same viewers by the room's "roomId", for the records that carry one.
    std::vector<std::pair<std::string, std::int64_t>> roomViewersByRoom() const;

private:
    std::vector<std::pair<std::string, std::int64_t>> roomViewersBy(const char* key) const;

    std::vector<Fixture> fixtures_;
};

}  // namespace qvtest
