/*
 * Loads the fixture folder into Fixture records and answers requests from them. load walks the
 * subfolders, turns each .json file's relative path into an operation path and hands its text to
 * readFixture, which checks the format through readVariant, readCondition, readFlag and readNames
 * and gives up at the first fault with a message. At serve time choose walks `serve` in order and
 * returns the first variant whose matches holds, and replyOf expands the placeholders into a
 * FixtureServer reply. streamNames and roomViewersBy scan every variant body of the loaded set,
 * for media stream names and for room viewer counts.
 */
#include "support/FixtureSet.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "foundation/FileUtil.h"
#include "foundation/Json.h"

namespace qvtest {

namespace {

using foundation::Json;

// Used both to test a file's suffix and to strip it off when the operation path is made.
constexpr std::string_view kJsonSuffix = ".json";

// The size test comes first so substr never starts past the end of the text.
bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// A `when` entry: text and numbers compare as text, "*" asks for any value, null for none.
bool readCondition(const std::string& key, const Json& value, FixtureVariant::Condition& out,
                   std::string& error) {
    out.key = key;
    // Null becomes Absent; matches then passes it when the member read through jsonMember is null.
    if (value.is_null()) {
        out.kind = FixtureVariant::Condition::Kind::Absent;
        return true;
    }
    // Only the exact text "*" means Present; any other string is compared as text.
    if (value.is_string() && value.get<std::string>() == "*") {
        out.kind = FixtureVariant::Condition::Kind::Present;
        return true;
    }
    const auto text = foundation::coerceText(value);
    // Objects and arrays are turned away whatever coerceText gives for them, so only scalars reach
    // Equals.
    if (!text || value.is_object() || value.is_array()) {
        error = "\"when\" of \"" + key + "\" must be a text, a number, a boolean or null";
        return false;
    }
    out.kind = FixtureVariant::Condition::Kind::Equals;
    out.value = *text;
    return true;
}

bool readVariant(const std::string& name, const Json& json, FixtureVariant& out,
                 std::string& error) {
    out.name = name;
    if (!json.is_object()) {
        error = "variant \"" + name + "\" is not an object";
        return false;
    }
    const Json& reply = foundation::jsonMember(json, "reply");
    if (!reply.is_object() || !foundation::jsonMember(reply, "success").is_boolean()) {
        error = "variant \"" + name + "\" needs a \"reply\" object with a boolean \"success\"";
        return false;
    }
    // Only the "reply" object becomes the body; "status", "account" and "when" sit beside it in
    // the variant and are read separately.
    out.body = foundation::toJsonText(reply);
    // Without "status" the variant keeps 200. The range is checked on the 64-bit value before
    // narrowing: 404 is kept, 700 or 99 is refused.
    if (json.contains("status")) {
        const Json& status = json["status"];
        if (!status.is_number_integer() || status.get<std::int64_t>() < 100 ||
            status.get<std::int64_t>() > 599) {
            error = "variant \"" + name + "\" has an unusable \"status\"";
            return false;
        }
        out.status = static_cast<int>(status.get<std::int64_t>());
    }
    if (json.contains("account")) {
        if (!json["account"].is_string() || json["account"].get<std::string>().empty()) {
            error = "variant \"" + name + "\" needs a text for \"account\"";
            return false;
        }
        out.account = json["account"].get<std::string>();
    }
    if (json.contains("when")) {
        if (!json["when"].is_object()) {
            error = "variant \"" + name + "\": \"when\" must be an object";
            return false;
        }
        for (const auto& [key, value] : json["when"].items()) {
            FixtureVariant::Condition condition;
            if (!readCondition(key, value, condition, error)) {
                // Prefixes the condition's message, giving e.g. variant "x": "when" of "k" must be
                // a text, a number, a boolean or null.
                error = "variant \"" + name + "\": " + error;
                return false;
            }
            out.when.push_back(std::move(condition));
        }
    }
    // A plain text search, so "{ticket}" anywhere in the body, even inside a longer string, needs
    // an account.
    if (out.body.find("{ticket}") != std::string::npos && !out.account) {
        error = "variant \"" + name + "\" uses {ticket} without an \"account\"";
        return false;
    }
    return true;
}

// An absent key succeeds and leaves `out` as it was; items are appended, not replacing what `out`
// held.
bool readNames(const Json& json, const char* key, std::vector<std::string>& out,
               std::string& error) {
    if (!json.contains(key)) return true;
    if (!json[key].is_array()) {
        error = std::string("\"") + key + "\" must be a list of texts";
        return false;
    }
    for (const Json& item : json[key]) {
        if (!item.is_string()) {
            error = std::string("\"") + key + "\" must be a list of texts";
            return false;
        }
        out.push_back(item.get<std::string>());
    }
    return true;
}

// An optional boolean `key` of the file (false when absent).
bool readFlag(const Json& json, const char* key, bool& out, std::string& error) {
    if (!json.contains(key)) return true;
    if (!json[key].is_boolean()) {
        error = std::string("\"") + key + "\" must be true or false";
        return false;
    }
    out = json[key].get<bool>();
    return true;
}

bool readFixture(const std::string& text, Fixture& out, std::string& error) {
    Json json;
    if (!foundation::parseJsonObject(text, json)) {
        error = "not a JSON object";
        return false;
    }
    const Json& defaultName = foundation::jsonMember(json, "default");
    if (!defaultName.is_string() || defaultName.get<std::string>().empty()) {
        error = "needs the name of the \"default\" variant";
        return false;
    }
    out.defaultName = defaultName.get<std::string>();
    const Json& variants = foundation::jsonMember(json, "variants");
    if (!variants.is_object() || variants.empty()) {
        error = "needs a \"variants\" object";
        return false;
    }
    // The first variant that fails ends the read; its message names the variant but not the file,
    // which load adds.
    for (const auto& [name, variant] : variants.items()) {
        FixtureVariant parsed;
        if (!readVariant(name, variant, parsed, error)) return false;
        out.variants.push_back(std::move(parsed));
    }
    if (json.contains("model")) {
        if (!json["model"].is_string()) {
            error = "\"model\" must be a text";
            return false;
        }
        out.model = json["model"].get<std::string>();
    }
    if (!readFlag(json, "page", out.page, error)) return false;
    if (!readFlag(json, "list", out.list, error)) return false;
    if (out.page && out.list) {
        error = "\"page\" and \"list\" exclude each other";
        return false;
    }
    if (!readNames(json, "mayBeDefault", out.mayBeDefault, error)) return false;
    if (!readNames(json, "serve", out.serve, error)) return false;

    // Checked only after every variant is read, since the default may name any of them.
    if (out.variant(out.defaultName) == nullptr) {
        error = "the default variant \"" + out.defaultName + "\" does not exist";
        return false;
    }
    // Without "serve" the default alone is served, e.g. default "ok" gives serve ["ok"], which
    // then must have no "when" to pass the last check.
    if (out.serve.empty()) out.serve.push_back(out.defaultName);
    if (std::find(out.serve.begin(), out.serve.end(), out.defaultName) == out.serve.end()) {
        error = "\"serve\" must include the default variant";
        return false;
    }
    // Every name must exist, so choose can dereference variant() for each; a name listed twice is
    // not refused.
    for (const auto& name : out.serve) {
        if (out.variant(name) == nullptr) {
            error = "\"serve\" names the unknown variant \"" + name + "\"";
            return false;
        }
    }
    // A request that fits no condition still gets an answer.
    if (!out.variant(out.serve.back())->when.empty()) {
        error = "the last variant to serve (\"" + out.serve.back() + "\") must have no \"when\"";
        return false;
    }
    return true;
}

// JSON string content for a placeholder's value.
std::string escaped(std::string_view value) {
    // Serialising as a JSON string quotes and escapes the value; dropping the first and last
    // character leaves the content for a string already open in the body, e.g. a"b becomes a\"b.
    const std::string quoted = foundation::toJsonText(Json(std::string(value)));
    return quoted.substr(1, quoted.size() - 2);
}

}  // namespace

bool FixtureVariant::matches(std::string_view requestBody) const {
    // No conditions: any body matches, and it is not parsed.
    if (when.empty()) return true;
    Json body;
    // A body that is not a JSON object is read as an empty object, so Absent holds and Present and
    // Equals fail.
    if (!foundation::parseJsonObject(requestBody, body)) body = Json::object();
    for (const Condition& condition : when) {
        const Json& value = foundation::jsonMember(body, condition.key);
        switch (condition.kind) {
            case Condition::Kind::Absent:
                if (!value.is_null()) return false;
                break;
            case Condition::Kind::Present:
                if (value.is_null()) return false;
                break;
            case Condition::Kind::Equals:
                // Both sides are compared as text, so a body value of 7 and one of "7" both meet a
                // condition on "7".
                if (value.is_object() || value.is_array() ||
                    foundation::coerceText(value) != condition.value) {
                    return false;
                }
                break;
        }
    }
    return true;
}

// First variant with this exact name, or null.
const FixtureVariant* Fixture::variant(std::string_view name) const {
    for (const auto& v : variants) {
        if (v.name == name) return &v;
    }
    return nullptr;
}

const FixtureVariant& Fixture::defaultVariant() const {
    // Dereferences without a check: readFixture makes sure the default exists for every fixture
    // load returns.
    return *variant(defaultName);
}

// The first served variant whose conditions hold wins, so more specific variants must come earlier
// in `serve`.
const FixtureVariant& Fixture::choose(std::string_view requestBody) const {
    for (const auto& name : serve) {
        const FixtureVariant& candidate = *variant(name);
        if (candidate.matches(requestBody)) return candidate;
    }
    return *variant(serve.back());  // unconditional, checked at load
}

std::string expandPlaceholders(std::string_view text, const FixturePlaceholders& values) {
    // Every name starts with '{', which lets the loop try them only at that character.
    const std::pair<std::string_view, std::string> replacements[] = {
        {"{server}", escaped(values.server)},
        {"{media}", escaped(values.media)},
        {"{ticket}", escaped(values.ticket)},
    };
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    // One left-to-right pass: replaced values are not scanned again, and a brace that starts no
    // known name, "{other}" say, is copied as it stands.
    while (pos < text.size()) {
        bool replaced = false;
        if (text[pos] == '{') {
            for (const auto& [name, value] : replacements) {
                if (text.compare(pos, name.size(), name) == 0) {
                    out += value;
                    pos += name.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out += text[pos++];
    }
    return out;
}

FixtureServer::Reply replyOf(const FixtureVariant& variant, const FixturePlaceholders& values) {
    // The values are escaped as string content, so a quote in a ticket keeps the body valid JSON.
    return FixtureServer::Reply::json(expandPlaceholders(variant.body, values), variant.status);
}

std::optional<FixtureSet> FixtureSet::load(const std::string& dir, std::string* error) {
    const auto fail = [&](const std::string& message) -> std::optional<FixtureSet> {
        if (error) *error = message;
        return std::nullopt;
    };
    if (!foundation::FileUtil::isDirectory(dir)) return fail(dir + ": no such folder");
    FixtureSet set;
    for (const std::string& relative : foundation::FileUtil::subpaths(dir)) {
        const std::string file = dir + "/" + relative;
        // Skips top-level files (no '/'), anything not ending in .json and anything not a regular
        // file; "open/getFlag.json" becomes the path "/open/getFlag".
        if (relative.find('/') == std::string::npos || !endsWith(relative, kJsonSuffix) ||
            !foundation::FileUtil::isRegularFile(file)) {
            continue;
        }
        const auto text = foundation::FileUtil::readFile(file);
        // The first unreadable or malformed file fails the whole load: no partial set is returned.
        if (!text) return fail(file + ": cannot be read");
        Fixture fixture;
        fixture.path = "/" + relative.substr(0, relative.size() - kJsonSuffix.size());
        fixture.file = file;
        std::string why;
        if (!readFixture(*text, fixture, why)) return fail(file + ": " + why);
        set.fixtures_.push_back(std::move(fixture));
    }
    return set;
}

std::string FixtureSet::shippedDir() {
    // The macro and the literal join into one string at compile time.
    return QV_SOURCE_DIR "/tests/fixtures";
}

// Exact, linear match on the path without kContextPath.
const Fixture* FixtureSet::find(std::string_view path) const {
    for (const auto& fixture : fixtures_) {
        if (fixture.path == path) return &fixture;
    }
    return nullptr;
}

std::vector<std::string> FixtureSet::streamNames() const {
    static constexpr std::string_view kMedia = "{media}/";
    std::set<std::string> names;
    for (const auto& fixture : fixtures_) {
        for (const auto& variant : fixture.variants) {
            std::size_t pos = 0;
            // Every occurrence counts; the name is the run of letters, digits, '_', '-' and '.'
            // after it, so "{media}/room_1?x" gives "room_1". An empty run adds nothing, and the
            // std::set sorts and removes repeats.
            while ((pos = variant.body.find(kMedia, pos)) != std::string::npos) {
                pos += kMedia.size();
                std::size_t end = pos;
                while (end < variant.body.size() &&
                       (std::isalnum(static_cast<unsigned char>(variant.body[end])) ||
                        variant.body[end] == '_' || variant.body[end] == '-' ||
                        variant.body[end] == '.')) {
                    ++end;
                }
                if (end > pos) names.insert(variant.body.substr(pos, end - pos));
                pos = end;
            }
        }
    }
    return {names.begin(), names.end()};
}

namespace {

// The viewers of each room record (a "groupId" and a "viewerCount"), by the record's `key`.
void collectRoomViewers(const nlohmann::json& value, const char* key, std::map<std::string, std::int64_t>& out) {
    // Walks arrays and objects to any depth; a record is counted only with a non-empty groupId, a
    // viewerCount and the `key` field, and its members are still searched, so nested records count
    // too.
    if (value.is_array()) {
        for (const auto& element : value) collectRoomViewers(element, key, out);
        return;
    }
    if (!value.is_object()) return;
    const auto group = foundation::jsonText(value, "groupId");
    const auto viewers = foundation::jsonInt64(value, "viewerCount");
    const auto id = foundation::jsonText(value, key);
    // operator[] creates a new id at 0 before the max, so a negative count is kept as 0.
    if (group && viewers && !group->empty() && id) out[*id] = std::max(out[*id], *viewers);
    for (const auto& [name, member] : value.items()) collectRoomViewers(member, key, out);
}

}  // namespace

std::vector<std::pair<std::string, std::int64_t>> FixtureSet::roomViewers() const {
    return roomViewersBy("groupId");
}

std::vector<std::pair<std::string, std::int64_t>> FixtureSet::roomViewersByRoom() const {
    return roomViewersBy("roomId");
}

// Bodies still hold placeholders as text inside strings; one that fails to parse is skipped. The
// std::map returns the ids sorted.
std::vector<std::pair<std::string, std::int64_t>> FixtureSet::roomViewersBy(const char* key) const {
    std::map<std::string, std::int64_t> viewers;
    for (const auto& fixture : fixtures_) {
        for (const auto& variant : fixture.variants) {
            foundation::Json reply;
            if (foundation::parseJson(variant.body, reply)) collectRoomViewers(reply, key, viewers);
        }
    }
    return {viewers.begin(), viewers.end()};
}

}  // namespace qvtest
