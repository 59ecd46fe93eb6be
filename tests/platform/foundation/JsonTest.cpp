/*
 * Checks the foundation JSON layer end to end: parsing with a nesting limit and refusal of
 * malformed text, agreement with nlohmann's own parser down to number kinds, null removal, compact
 * text output under three escaping modes, the coercion table and keyed lookups. It also checks the
 * JsonValue wrapper. Small helpers build deeply nested texts and parse texts expected to be valid.
 * The JsonValue cases compare every accessor of a parsed value with the same question asked of the
 * generic parse, then check copy independence, document lifetime and concurrent reads.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Json.h"
#include "foundation/JsonValue.h"

namespace foundation {
namespace {

// Records a non-fatal failure, tagged with the text, when parsing fails, and still returns
// whatever the output holds, so a table row continues to its other checks.
Json parsedJson(std::string_view text) {
    Json value;
    EXPECT_TRUE(parseJson(text, value)) << text;
    return value;
}

// Pure array nesting of the given depth, e.g. nested(3) gives "[[[]]]", three levels.
std::string nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Arrays and objects in turn: [{"k":[{"k":...}]}]
std::string nestedMixed(int depth) {
    // The closers are prepended so they mirror the openers. Tracing depth 3: open becomes "[",
    // then "[{"k":", then "[{"k":["; close becomes "]", "}]", "]}]"; the result is [{"k":[1]}],
    // three levels counting the object.
    std::string open;
    std::string close;
    for (int i = 0; i < depth; ++i) {
        open += i % 2 == 0 ? "[" : R"({"k":)";
        close.insert(0, i % 2 == 0 ? "]" : "}");
    }
    return open + "1" + close;
}

// Each case gives whether parsing succeeds and whether the top level is an object. The depth rows
// sit on either side of kMaxJsonDepth: wrapping nestedMixed(kMaxJsonDepth - 1) in an object
// reaches exactly the limit and passes, while wrapping nestedMixed(kMaxJsonDepth) goes one over
// and fails. The 200000-bracket row must be refused without a crash.
TEST(JsonParse, AcceptsAnyValueIncludingFragmentsAndRejectsMalformedText) {
    struct Case {
        std::string text;
        bool ok;
        bool object;
    };
    const Case cases[] = {
        {R"({"a":1,"b":[true,null]})", true, true},
        {"  {}  ", true, true},
        {"[1,2]", true, false},
        {R"("hello")", true, false},
        {"42", true, false},
        {"-0.5e2", true, false},
        {"true", true, false},
        {"null", true, false},
        {"", false, false},
        {" ", false, false},
        {R"({"a":)", false, false},
        {"{'a':1}", false, false},
        {R"({"a":1}x)", false, false},
        {"[1,]", false, false},
        {"/* note */ {}", false, false},
        {"\"\xff\xfe\"", false, false},  // invalid UTF-8 inside a string
        {"NaN", false, false},
        {"1e400", false, false},  // outside double range
        {nested(kMaxJsonDepth), true, false},
        {nested(kMaxJsonDepth + 1), false, false},
        {nestedMixed(kMaxJsonDepth), true, false},
        {nestedMixed(kMaxJsonDepth + 1), false, false},
        {"{\"k\":" + nestedMixed(kMaxJsonDepth - 1) + "}", true, true},
        {"{\"k\":" + nestedMixed(kMaxJsonDepth) + "}", false, false},
        {std::string(200000, '['), false, false},
        {"\"[[[[\"", true, false},  // brackets inside a string do not count as depth
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        // The output starts as a string so a failed parse can be seen to reset it to null rather
        // than leave the old value.
        Json value = "previous";
        bool ok = false;
        // Errors must come back through the return value; a throw here fails the case.
        EXPECT_NO_THROW(ok = parseJson(c.text, value));
        EXPECT_EQ(ok, c.ok);
        if (!ok) {
            EXPECT_TRUE(value.is_null());
        }
        // A failed parse leaves null, which is not an object, matching the false object flag of
        // every failing row.
        EXPECT_EQ(isJsonObject(value), c.object);

        Json object = "previous";
        // parseJsonObject succeeds only for text that parses and has an object at the top, so a
        // valid fragment such as "[1,2]" is refused and its output cleared to null like a parse
        // error.
        EXPECT_EQ(parseJsonObject(c.text, object), c.ok && c.object);
        if (!(c.ok && c.object)) {
            EXPECT_TRUE(object.is_null());
        }
    }
}

TEST(JsonParse, KeepsNullBooleanAndNumberKindsApart) {
    // The int64 extremes must come back exactly, and 1 must read as an integer, not a boolean.
    const Json v = parsedJson(R"({"z":null,"b":true,"one":1,"max":9223372036854775807,)"
                          R"("min":-9223372036854775808,"d":0.1})");
    EXPECT_TRUE(v.contains("z"));
    EXPECT_TRUE(isJsonNull(v["z"]));
    EXPECT_FALSE(v.contains("missing"));
    EXPECT_TRUE(v["b"].is_boolean());
    EXPECT_TRUE(v["one"].is_number_integer());
    EXPECT_FALSE(v["one"].is_boolean());
    EXPECT_EQ(v["max"].get<std::int64_t>(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(v["min"].get<std::int64_t>(), std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE(v["d"].is_number_float());
    EXPECT_TRUE(isJsonArray(parsedJson("[]")));
}

// The kinds of values agree at every level (the one exception, "-0", reads as an unsigned zero).
void expectSameKinds(const Json& a, const Json& b, const std::string& where) {
    // An integer zero matches any integer zero, whatever the signed or unsigned kind; every other
    // pair must have the same type.
    if (a.is_number_integer() && b.is_number_integer() && a == 0 && b == 0) return;
    // Types are compared as ints so the failure message prints them. ASSERT only leaves this
    // helper, not the calling test.
    ASSERT_EQ(static_cast<int>(a.type()), static_cast<int>(b.type())) << where;
    // Walks by a's indices and keys; b.at throws if a key of a is missing from b.
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            expectSameKinds(a[i], b[i], where + "[" + std::to_string(i) + "]");
    } else if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it)
            expectSameKinds(it.value(), b.at(it.key()), where + "." + it.key());
    }
}

// Each text must give the same value, the same dump text and the same number kinds as
// nlohmann::json::parse.
TEST(JsonParse, ReadsEveryTextAsNlohmannDoes) {
    // Replies take a faster reader; whatever it reads, or hands back, must come out as the
    // reference parser's value, down to signed/unsigned/float.
    std::string page = R"({"success":true,"code":0,"msg":null,"data":{"dataList":[)";
    // Twenty list entries like a paged reply: viewerCount is i*17, distance is i followed by
    // ".25", and each entry carries a null and a nested tag list.
    for (int i = 0; i < 20; ++i) {
        if (i > 0) page += ',';
        page += R"({"name":"主播)" + std::to_string(i) + R"(号","viewerCount":)" +
                std::to_string(i * 17) + R"(,"distance":)" + std::to_string(i) +
                R"(.25,"taskId":null,"secret":false,"tags":[{"id":"3","tagName":"音乐"}]})";
    }
    page += R"(],"hasNextPage":true}})";
    // Above the fast reader's capacity: read by the reference parser alone.
    const std::string large = "[\"" + std::string(5 << 20, 'x') + "\",1]";
    const std::string texts[] = {
        page,
        large,
        R"({"a":1,"a":2,"b":{"a":[3],"a":{"c":4}}})",  // a repeated key keeps its last value
        R"([0,-1,1,9223372036854775807,9223372036854775808,18446744073709551615])",
        R"([18446744073709551616,-9223372036854775808,-9223372036854775809])",  // beyond 64 bits
        R"([-0,-0.0,0.0,1.0,1e2,1E-400,0.1,2.5e-3,-1.7976931348623157e308])",
        R"(["\u00e9\ud83d\ude00\u0000x","\"\\\/\b\f\n\r\t","杭州",""])",
        " \t\r\n{ \"k\" : [ true , false , null ] } \n",
        R"("fragment")",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 60));
        // nlohmann throws on bad input, so every text in this list must be valid JSON.
        const Json reference = nlohmann::json::parse(text);
        Json read;
        ASSERT_TRUE(parseJson(text, read));
        EXPECT_EQ(read, reference);
        // nlohmann treats numbers of different kinds as equal (1 == 1.0), so the dump comparison
        // and expectSameKinds catch kind differences that the equality check above misses.
        EXPECT_EQ(read.dump(), reference.dump());
        expectSameKinds(read, reference, "$");
    }
    // Texts both refuse (the fast reader's refusals fall back, and nlohmann refuses as well).
    for (const char* text : {R"(["\ud800"])", R"(["\udc00x"])", "[1 2]", "01", "[\"\t\"]"}) {
        // Lone surrogate escapes, a missing comma, a leading zero and a raw tab inside a string
        // must all be refused.
        Json read;
        EXPECT_FALSE(parseJson(text, read)) << text;
    }
}

// removingNullKeys drops object members whose value is null at any depth but keeps nulls held in
// arrays; removingNulls drops those array nulls too. A top-level null or scalar comes back
// unchanged. Json compares objects by key and value, so the expected texts may list keys in any
// order.
TEST(JsonNulls, RemovingNullKeysKeepsNullElementsAndRemovingNullsDropsThem) {
    struct Case {
        const char* input;
        const char* withoutNullKeys;
        const char* withoutNulls;
    };
    const Case cases[] = {
        {R"({"a":null,"b":[1,null,{"c":null}],"d":{}})", R"({"b":[1,null,{}],"d":{}})",
         R"({"b":[1,{}],"d":{}})"},
        {R"({"x":{"y":{"z":null,"k":0}},"e":""})", R"({"e":"","x":{"y":{"k":0}}})",
         R"({"e":"","x":{"y":{"k":0}}})"},
        {R"([[null,{"q":null,"r":false}],null])", R"([[null,{"r":false}],null])",
         R"([[{"r":false}]])"},
        {"null", "null", "null"},
        {R"("text")", R"("text")", R"("text")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const Json input = parsedJson(c.input);
        EXPECT_EQ(removingNullKeys(input), parsedJson(c.withoutNullKeys));
        EXPECT_EQ(removingNulls(input), parsedJson(c.withoutNulls));
        // Passing a temporary exercises the rvalue overloads, which must give the same results.
        EXPECT_EQ(removingNullKeys(Json(input)), parsedJson(c.withoutNullKeys));
        EXPECT_EQ(removingNulls(Json(input)), parsedJson(c.withoutNulls));
        EXPECT_EQ(input, parsedJson(c.input));  // the copying forms leave the input alone
    }
}

TEST(JsonText, WritesCompactTextWithRequiredEscapesAndChosenEscaping) {
    const Json value = {{"q", "say \"hi\"\\"}, {"c", "a\nb\x01"}, {"u", "中😀"}, {"n", nullptr}};
    EXPECT_EQ(toJsonText(value), R"({"c":"a\nb\u0001","n":null,"q":"say \"hi\"\\","u":"中😀"})");
    EXPECT_EQ(toJsonText(value, JsonEscaping::NonBmp),
              R"({"c":"a\nb\u0001","n":null,"q":"say \"hi\"\\","u":"中\ud83d\ude00"})");
    EXPECT_EQ(toJsonText(value, JsonEscaping::NonAscii),
              R"({"c":"a\nb\u0001","n":null,"q":"say \"hi\"\\","u":"\u4e2d\ud83d\ude00"})");
    // The escaped text parses back to the value it came from.
    EXPECT_EQ(parsedJson(toJsonText(value, JsonEscaping::NonBmp)), value);

    // OrderedJson keeps insertion order, so zeta is written before alpha.
    OrderedJson ordered;
    ordered["zeta"] = 1;
    ordered["alpha"] = true;
    EXPECT_EQ(toJsonText(ordered), R"({"zeta":1,"alpha":true})");

    // Invalid UTF-8 in a value built in code is replaced rather than thrown.
    std::string text;
    EXPECT_NO_THROW(text = toJsonText(Json("ok\xff")));
    // The stray byte becomes U+FFFD, encoded as EF BF BD.
    EXPECT_EQ(text, "\"ok\xEF\xBF\xBD\"");
}

// The coercion table of Json.h, row by row.
TEST(JsonCoercion, FollowsTheTable) {
    using I64 = std::numeric_limits<std::int64_t>;
    using I32 = std::numeric_limits<std::int32_t>;
    // An empty optional in a column means that coercion yields nothing for that input.
    struct Row {
        const char* json;
        std::optional<std::string> text;
        std::optional<std::int64_t> int64;
        std::optional<std::int32_t> int32;
        std::optional<double> number;
        std::optional<bool> boolean;
    };
    const auto none = std::nullopt;
    // Rows show the rules by example. Strings are read by their leading number after trimming:
    // "12px" gives 12, "1.5e3x" gives int 1 but double 1500, "3.9" truncates to 3, ".5" gives only
    // a double and no int or bool. Integers saturate: 3000000000 gives I32::max, and
    // "99999999999999999999" gives both maxima. Floats truncate toward zero (-2.5 to -2). "true"
    // and " FALSE " are read as booleans ignoring case and spaces. Float text drops a ".0" and
    // uses exponent form for 1e21. Null, objects and arrays never coerce.
    const Row rows[] = {
        // texts
        {.json = R"("abc")", .text = "abc", .int64 = none, .int32 = none, .number = none, .boolean = none},
        {.json = R"("")", .text = "", .int64 = none, .int32 = none, .number = none, .boolean = none},
        {.json = R"("-")", .text = "-", .int64 = none, .int32 = none, .number = none, .boolean = none},
        {.json = R"("  -42")", .text = "  -42", .int64 = -42, .int32 = -42, .number = -42.0, .boolean = true},
        {.json = R"("+7")", .text = "+7", .int64 = 7, .int32 = 7, .number = 7.0, .boolean = true},
        {.json = R"("12px")", .text = "12px", .int64 = 12, .int32 = 12, .number = 12.0, .boolean = true},
        {.json = R"("3.9")", .text = "3.9", .int64 = 3, .int32 = 3, .number = 3.9, .boolean = true},
        {.json = R"(".5")", .text = ".5", .int64 = none, .int32 = none, .number = 0.5, .boolean = none},
        {.json = R"("0")", .text = "0", .int64 = 0, .int32 = 0, .number = 0.0, .boolean = false},
        {.json = R"("1")", .text = "1", .int64 = 1, .int32 = 1, .number = 1.0, .boolean = true},
        {.json = R"("true")", .text = "true", .int64 = none, .int32 = none, .number = none, .boolean = true},
        {.json = R"(" FALSE ")", .text = " FALSE ", .int64 = none, .int32 = none, .number = none, .boolean = false},
        {.json = R"("1.5e3x")", .text = "1.5e3x", .int64 = 1, .int32 = 1, .number = 1500.0, .boolean = true},
        {.json = R"("2e")", .text = "2e", .int64 = 2, .int32 = 2, .number = 2.0, .boolean = true},
        {.json = R"("0x1A")", .text = "0x1A", .int64 = 0, .int32 = 0, .number = 0.0, .boolean = false},
        {.json = R"("inf")", .text = "inf", .int64 = none, .int32 = none, .number = none, .boolean = none},
        {.json = R"("nan")", .text = "nan", .int64 = none, .int32 = none, .number = none, .boolean = none},
        {.json = R"("1e999")", .text = "1e999", .int64 = 1, .int32 = 1, .number = none, .boolean = true},
        {.json = R"("99999999999999999999")", .text = "99999999999999999999", .int64 = I64::max(), .int32 = I32::max(),
         .number = 1e20, .boolean = true},
        {.json = R"("-99999999999999999999")", .text = "-99999999999999999999", .int64 = I64::min(),
         .int32 = I32::min(), .number = -1e20, .boolean = true},
        // integers
        {.json = "7", .text = "7", .int64 = 7, .int32 = 7, .number = 7.0, .boolean = true},
        {.json = "-3", .text = "-3", .int64 = -3, .int32 = -3, .number = -3.0, .boolean = true},
        {.json = "0", .text = "0", .int64 = 0, .int32 = 0, .number = 0.0, .boolean = false},
        {.json = "3000000000", .text = "3000000000", .int64 = 3000000000, .int32 = I32::max(), .number = 3e9,
         .boolean = true},
        {.json = "-3000000000", .text = "-3000000000", .int64 = -3000000000, .int32 = I32::min(), .number = -3e9,
         .boolean = true},
        {.json = "18446744073709551615", .text = "18446744073709551615", .int64 = I64::max(), .int32 = I32::max(),
         .number = 18446744073709551615.0, .boolean = true},
        // floats
        {.json = "2.5", .text = "2.5", .int64 = 2, .int32 = 2, .number = 2.5, .boolean = true},
        {.json = "-2.5", .text = "-2.5", .int64 = -2, .int32 = -2, .number = -2.5, .boolean = true},
        {.json = "3.0", .text = "3", .int64 = 3, .int32 = 3, .number = 3.0, .boolean = true},
        {.json = "0.1", .text = "0.1", .int64 = 0, .int32 = 0, .number = 0.1, .boolean = true},
        {.json = "0.0", .text = "0", .int64 = 0, .int32 = 0, .number = 0.0, .boolean = false},
        {.json = "1e21", .text = "1e+21", .int64 = I64::max(), .int32 = I32::max(), .number = 1e21, .boolean = true},
        {.json = "-1e30", .text = "-1e+30", .int64 = I64::min(), .int32 = I32::min(), .number = -1e30, .boolean = true},
        // booleans
        {.json = "true", .text = "1", .int64 = 1, .int32 = 1, .number = 1.0, .boolean = true},
        {.json = "false", .text = "0", .int64 = 0, .int32 = 0, .number = 0.0, .boolean = false},
        // shapes that never coerce
        {.json = "null", .text = none, .int64 = none, .int32 = none, .number = none, .boolean = none},
        {.json = "{}", .text = none, .int64 = none, .int32 = none, .number = none, .boolean = none},
        {.json = R"({"a":1})", .text = none, .int64 = none, .int32 = none, .number = none, .boolean = none},
        {.json = "[]", .text = none, .int64 = none, .int32 = none, .number = none, .boolean = none},
        {.json = "[1]", .text = none, .int64 = none, .int32 = none, .number = none, .boolean = none},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        // Each row's json must be valid JSON, or parsedJson records a failure.
        const Json value = parsedJson(row.json);
        EXPECT_EQ(coerceText(value), row.text);
        EXPECT_EQ(coerceInt64(value), row.int64);
        EXPECT_EQ(coerceInt32(value), row.int32);
        EXPECT_EQ(coerceDouble(value), row.number);
        EXPECT_EQ(coerceBool(value), row.boolean);

        // The ordered variant and the keyed lookups agree with the plain one.
        const OrderedJson ordered = OrderedJson::parse(row.json);
        // The OrderedJson overloads must agree with the Json ones on the same text.
        EXPECT_EQ(coerceText(ordered), row.text);
        EXPECT_EQ(coerceInt64(ordered), row.int64);
        EXPECT_EQ(coerceBool(ordered), row.boolean);
        // The value is wrapped under key "k", so each keyed lookup must return exactly what the
        // matching coerce function gave for the bare value.
        const Json holder = {{"k", value}};
        EXPECT_EQ(jsonText(holder, "k"), row.text);
        EXPECT_EQ(jsonInt64(holder, "k"), row.int64);
        EXPECT_EQ(jsonInt32(holder, "k"), row.int32);
        EXPECT_EQ(jsonDouble(holder, "k"), row.number);
        EXPECT_EQ(jsonBool(holder, "k"), row.boolean);
    }
}

TEST(JsonLookup, MissingKeysAndNonObjectsGiveNothing) {
    // Lookups chain: jsonMember of a missing key gives null, and a lookup on that null gives
    // nothing in turn, so nested paths need no checks between steps.
    const Json object = parsedJson(R"({"a":"x","data":{"dataList":[1,2],"hasNextPage":true}})");
    EXPECT_EQ(jsonText(object, "missing"), std::nullopt);
    EXPECT_EQ(jsonBool(jsonMember(object, "data"), "hasNextPage"), true);
    EXPECT_EQ(jsonMember(jsonMember(object, "data"), "dataList").size(), 2u);
    EXPECT_TRUE(jsonMember(object, "missing").is_null());
    for (const char* notObject : {"[1]", R"("a")", "3", "null"}) {
        SCOPED_TRACE(notObject);
        const Json value = parsedJson(notObject);
        // Any non-object, null included, answers every key with null or nothing.
        EXPECT_TRUE(jsonMember(value, "a").is_null());
        EXPECT_EQ(jsonText(value, "a"), std::nullopt);
        EXPECT_EQ(jsonInt64(value, "a"), std::nullopt);
    }
}

TEST(JsonValueTest, HoldsAnIndependentCopyAndReadsAsNullWhenEmpty) {
    // A default JsonValue reads as null: size 0, text "null", null members, and equal to one built
    // from a null Json.
    JsonValue empty;
    EXPECT_TRUE(empty.isNull());
    EXPECT_FALSE(empty.isObject());
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_EQ(empty.toText(), "null");
    EXPECT_TRUE(empty.member("a").is_null());
    EXPECT_EQ(empty, JsonValue(Json()));

    // Keyed reads coerce the same way as the free functions: "12" reads as 12 and 12.0, and 1
    // reads as true.
    JsonValue original(parsedJson(R"({"name":"n","count":"12","ok":1,"list":[1,2,3]})"));
    EXPECT_TRUE(original.isObject());
    EXPECT_EQ(original.size(), 4u);
    EXPECT_EQ(original.text("name"), "n");
    EXPECT_EQ(original.int64("count"), 12);
    EXPECT_EQ(original.number("count"), 12.0);
    EXPECT_EQ(original.boolean("ok"), true);
    EXPECT_EQ(original.member("list").size(), 3u);

    // After copying, changing the copy through mutableJson leaves the original untouched;
    // assigning back makes them equal again.
    JsonValue copy = original;
    copy.mutableJson()["name"] = "changed";
    EXPECT_EQ(original.text("name"), "n");
    EXPECT_NE(copy, original);
    copy = original;
    EXPECT_EQ(copy, original);

    JsonValue moved = std::move(copy);
    EXPECT_EQ(moved, original);

    // push_back on a null Json turns it into an array, so an empty JsonValue can be built up in
    // place.
    JsonValue built;
    built.mutableJson().push_back(1);
    EXPECT_TRUE(built.isArray());
    EXPECT_EQ(built.toText(), "[1]");
}

// JsonValue::parse is checked in both null-key modes against a reference parsed generically, with
// null keys removed in Remove mode. The texts include duplicate keys whose later value is null or
// non-null, number extremes, fragments and whitespace.
TEST(JsonValueTest, AParsedTextReadsAsItsGenericParseInEveryWay) {
    // Replies are read straight from the parser's document; every question asked of it must get
    // the answer the generic parse (with null keys removed, for replies) would have given.
    const std::string texts[] = {
        R"({"success":true,"code":0,"msg":null,"data":{"dataList":[{"id":"7","x":null},null,3],)"
        R"("hasNextPage":"true","nested":{"a":null,"b":{"c":null}}}})",
        R"({"a":1,"a":2,"b":"keep","b":null,"c":null,"c":"back","d":[null,{"e":null}]})",
        R"({"n":-0,"u":18446744073709551615,"s":-9223372036854775808,"f":2.5e-3,"t":"12px",)"
        R"("yes":"TRUE","one":1,"zero":0.0,"obj":{},"arr":[],"e":"\u00e9\ud83d\ude00"})",
        R"({"big":18446744073709551616,"k":"v"})",  // beyond 64 bits: the generic reader's
        R"([1,null,{"a":null}])",
        R"("fragment")",
        "null",
        "-0",
        " 3.25 ",
    };
    // Every key appearing in some text, plus "none", which appears in no text.
    const char* keys[] = {"success", "code", "msg", "data", "a",   "b",   "c",    "d",
                          "n",       "u",    "s",   "f",    "t",   "yes", "one",  "zero",
                          "obj",     "arr",  "e",   "big",  "k",   "none"};
    for (const auto nullKeys : {JsonValue::NullKeys::Keep, JsonValue::NullKeys::Remove}) {
        const bool removed = nullKeys == JsonValue::NullKeys::Remove;
        for (const std::string& text : texts) {
            SCOPED_TRACE(text.substr(0, 50) + (removed ? " (null keys removed)" : ""));
            Json reference = parsedJson(text);
            if (removed) reference = removingNullKeys(reference);
            JsonValue value;
            ASSERT_TRUE(JsonValue::parse(text, value, nullKeys));
            // Only the text with a number beyond 64 bits is expected to come back not backed by
            // the parsed document.
            EXPECT_EQ(value.isParsed(), text.find("18446744073709551616") == std::string::npos);
            EXPECT_EQ(value.isNull(), reference.is_null());
            EXPECT_EQ(value.isObject(), reference.is_object());
            EXPECT_EQ(value.isArray(), reference.is_array());
            // Scalars and null report size 0; arrays and objects report their element count.
            EXPECT_EQ(value.size(), reference.is_structured() ? reference.size() : std::size_t(0));
            for (const char* key : keys) {
                SCOPED_TRACE(key);
                EXPECT_EQ(value.text(key), jsonText(reference, key));
                EXPECT_EQ(value.int64(key), jsonInt64(reference, key));
                EXPECT_EQ(value.number(key), jsonDouble(reference, key));
                EXPECT_EQ(value.boolean(key), jsonBool(reference, key));
                // value(key) gives a JsonValue of its own; asking it for "dataList" must match the
                // same lookup chained on the reference.
                const JsonValue part = value.value(key);
                EXPECT_EQ(part.json(), jsonMember(reference, key));
                EXPECT_EQ(part.value("dataList").json(),
                          jsonMember(jsonMember(reference, key), "dataList"));
                EXPECT_EQ(value.member(key), jsonMember(reference, key));
            }
            EXPECT_EQ(value.json(), reference);
            EXPECT_EQ(value.toText(), toJsonText(reference));
            EXPECT_EQ(value, JsonValue(reference));
        }
    }
    // What the generic parse refuses is refused, and leaves nothing behind.
    for (const std::string& text :
         {std::string("{"), std::string(""), std::string("[1 2]"), std::string("\xff"), nested(600)}) {
        // The output starts non-null so a refusal can be seen to clear it and drop any parsed
        // document.
        JsonValue value(parsedJson("[1]"));
        EXPECT_FALSE(JsonValue::parse(text, value)) << text.substr(0, 20);
        EXPECT_TRUE(value.isNull());
        EXPECT_FALSE(value.isParsed());
    }
}

TEST(JsonValueTest, PartsOfAParsedTextAreIndependentValues) {
    // Parsed with null keys removed, the reply keeps its data object and code.
    JsonValue reply;
    ASSERT_TRUE(JsonValue::parse(R"({"data":{"name":"n","list":[1,2]},"code":3})", reply,
                                 JsonValue::NullKeys::Remove));
    JsonValue data = reply.value("data");
    JsonValue copy = data;
    // A copy of a part stays backed by the parsed document until it is changed through
    // mutableJson, after which it holds its own value.
    EXPECT_TRUE(copy.isParsed());
    copy.mutableJson()["name"] = "changed";  // a value of its own from here on
    EXPECT_FALSE(copy.isParsed());
    EXPECT_EQ(copy.text("name"), "changed");
    EXPECT_EQ(data.text("name"), "n");
    EXPECT_EQ(reply.value("data").text("name"), "n");

    // The document lives as long as any value taken from it.
    JsonValue list = JsonValue(reply).value("data").value("list");
    reply = JsonValue();
    data = JsonValue();
    EXPECT_EQ(list.json(), Json::array({1, 2}));

    // Readers on several threads at once get one generic value.
    JsonValue shared;
    ASSERT_TRUE(JsonValue::parse(R"({"k":[1,2,3],"t":"x"})", shared));
    std::vector<const Json*> seen(4, nullptr);
    std::vector<std::thread> readers;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // i is captured by value, so each thread writes its own slot of seen.
        readers.emplace_back([&shared, &seen, i] { seen[i] = &shared.json(); });
    }
    for (auto& reader : readers) reader.join();
    for (const Json* json : seen) EXPECT_EQ(json, seen[0]);
    EXPECT_EQ(*seen[0], Json::parse(R"({"k":[1,2,3],"t":"x"})"));
}

}  // namespace
}  // namespace foundation
