/*
 * Tests CollectionLog's text form of JSON values, text arrays and key-value pairs. Each collection
 * puts its opening and closing bracket on lines of their own, with one entry per line and a comma
 * after every entry but the last. Dictionary entries are tab-indented as key = value: plain JSON
 * objects come out with sorted keys, while ordered JSON and pair lists keep their order. Booleans
 * print as 1, null as <null>, and a nested collection begins on its key's line.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "models/shell/CollectionLog.h"

namespace {

using foundation::Json;
using foundation::OrderedJson;
using shell::CollectionLog;

TEST(CollectionLogTest, EmptyCollectionsHaveNoCommaToRemove) {
    // With no entries, only the brackets and one newline remain.
    EXPECT_EQ(CollectionLog::describe(Json::array()), "[\n]");
    EXPECT_EQ(CollectionLog::describe(Json::object()), "{\n}");
    EXPECT_EQ(CollectionLog::describe(OrderedJson::object()), "{\n}");
    EXPECT_EQ(CollectionLog::describeArray({}), "[\n]");
    EXPECT_EQ(CollectionLog::describeDictionary({}), "{\n}");
}

TEST(CollectionLogTest, OneEntryPerLineWithoutTheCommaAfterTheLast) {
    struct Case {
        const char* name;
        std::string actual;
        std::string expected;
    };
    OrderedJson ordered = OrderedJson::object();
    ordered["userId"] = "42";
    ordered["age"] = 18;
    ordered["vip"] = true;
    // In "nested" the inner entries get no tab of their own; only the outer dictionary's lines are
    // indented.
    const std::vector<Case> cases = {
        {"texts", CollectionLog::describeArray({"a", "b"}), "[\na,\nb\n]"},
        {"one text", CollectionLog::describeArray({"only"}), "[\nonly\n]"},
        // Commas inside the entries stay; only the one after the last entry goes.
        {"texts with commas", CollectionLog::describeArray({"a,b", "c,"}), "[\na,b,\nc,\n]"},
        {"pairs in order", CollectionLog::describeDictionary({{"b", "1"}, {"a", "x"}}),
         "{\n\tb = 1,\n\ta = x\n}"},
        {"json scalars", CollectionLog::describe(Json::parse(R"([1, 2.5, "s", true, null])")),
         "[\n1,\n2.5,\ns,\n1,\n<null>\n]"},
        {"json keys sorted", CollectionLog::describe(Json::parse(R"({"b": 1, "a": "x"})")),
         "{\n\ta = x,\n\tb = 1\n}"},
        {"ordered keys kept", CollectionLog::describe(ordered),
         "{\n\tuserId = 42,\n\tage = 18,\n\tvip = 1\n}"},
        {"nested", CollectionLog::describe(Json::parse(R"({"list": [1, 2], "empty": {}})")),
         "{\n\tempty = {\n},\n\tlist = [\n1,\n2\n]\n}"},
        {"scalar", CollectionLog::describe(Json("plain")), "plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

}  // namespace
