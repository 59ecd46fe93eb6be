/*
 * Checks ElemCodec, which reads JSON arrays of message elements into Elem objects, writes them
 * back, and picks a stored form. A single plain text element is stored as its text with empty
 * JSON; anything else is stored as JSON. Decoding is expected to give an empty list for any
 * unreadable input. Several tests take nlohmann::json as the reference, so the codec's reading and
 * writing of text must agree with that library byte for byte. Elements of unknown kinds must be
 * written back with the same JSON value they arrived with.
 */
#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>
#include <string>

#include "im/CustomElem.h"
#include "im/ElemCodec.h"
#include "im/ImageElem.h"
#include "im/OtherElem.h"
#include "im/TextElem.h"

using im::ElemCodec;

namespace {

// Only a JSON integer from 0 to INT_MAX keeps its value; everything else reads as 0. For example,
// 4294967936 would wrap to 640 under an int cast, and the test expects 0 instead.
TEST(ElemCodecTest, ImageSizesOutsideTheIntRangeReadAsUnknown) {
    const struct {
        const char* json;  // the width as written by the sender
        int width;
    } cases[] = {
        {"640", 640},
        {"0", 0},
        {"2147483647", INT_MAX},
        {"2147483648", 0},
        {"4294967936", 0},  // 2^32 + 640, which an int cast turns back into 640
        {"3000000000", 0},  // an int cast makes it negative
        {"18446744073709551615", 0},
        {"-5", 0},
        {"-2147483649", 0},
        {"640.5", 0},
        {"1e300", 0},
        {"\"640\"", 0},
        {"null", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // The same literal is written for both width and height, so both fields go through each
        // case.
        auto elems = ElemCodec::decode(std::string(R"([{"type":"image","url":"u","width":)") +
                                       c.json + R"(,"height":)" + c.json + "}]");
        ASSERT_EQ(elems.size(), 1u);
        auto image = std::static_pointer_cast<im::ImageElem>(elems[0]);
        ASSERT_EQ(image->type(), im::ElemType::Image);
        EXPECT_EQ(image->width(), c.width);
        EXPECT_EQ(image->height(), c.width);
        EXPECT_EQ(image->url(), "u");
    }
    // A negative width passed to make is also turned into 0.
    EXPECT_EQ(im::ImageElem::make("u", -1, 7)->width(), 0);
}

TEST(ElemCodecTest, UnreadableTextGivesNoElements) {
    // Nesting 100000 levels deep, at the top level or inside a custom element's data, must give an
    // empty list like any other unreadable input.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string deepInside =
        R"([{"type":"custom","data":)" + std::string(5000, '[') + std::string(5000, ']') + "}]";
    // The inputs cover an empty string, an object that is not an array, truncated JSON, the deep
    // nests, and array entries that are not objects.
    for (const std::string& text :
         {std::string(), std::string("{\"type\":\"text\"}"), std::string("[{\"type\":"), deep,
          deepInside, std::string("[1,\"x\",null]")}) {
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_TRUE(ElemCodec::decode(text).empty());
    }
}

TEST(ElemCodecTest, OneTextLineIsStoredAsItsTextAndEverythingElseAsJson) {
    // The quotes in the text must survive the trip, because a single text element is stored raw
    // and not as JSON.
    auto line = ElemCodec::toStored({im::TextElem::make("hi \"there\"")});
    EXPECT_EQ(line.text, "hi \"there\"");
    EXPECT_EQ(line.json, "");
    auto back = ElemCodec::fromStored(line.json, line.text);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(std::static_pointer_cast<im::TextElem>(back[0])->text(), "hi \"there\"");

    // An empty list, two texts, and each non-text kind are all stored with no text, as encode's
    // output. Reading the stored form back must give the same count and kinds.
    const std::vector<std::vector<std::shared_ptr<im::Elem>>> others = {
        {},
        {im::TextElem::make("a"), im::TextElem::make("b")},
        {im::ImageElem::make("u", 1, 2)},
        {im::CustomElem::make("{}", "d")},
        {im::OtherElem::make("sound")},
    };
    for (const auto& elems : others) {
        auto stored = ElemCodec::toStored(elems);
        EXPECT_EQ(stored.text, std::nullopt);
        EXPECT_EQ(stored.json, ElemCodec::encode(elems));
        auto decoded = ElemCodec::fromStored(stored.json, stored.text);
        ASSERT_EQ(decoded.size(), elems.size());
        for (size_t i = 0; i < elems.size(); ++i) EXPECT_EQ(decoded[i]->type(), elems[i]->type());
    }
}

// Text elements must come out exactly as nlohmann::json dumps them. Invalid bytes are replaced,
// control characters are escaped the way the library does it, and non-ASCII is written raw because
// ensure_ascii is false.
TEST(ElemCodecTest, TextIsWrittenAsTheJsonLibraryWritesIt) {
    const std::vector<std::vector<std::shared_ptr<im::Elem>>> lists = {
        {im::TextElem::make(R"({"type":2,"msg":"quote \" slash \\ tab	end"})")},
        {im::TextElem::make("caf\xc3\xa9 \xe2\x9c\x93 and a bad byte \xff here"),
         im::ImageElem::make("u", 1, 2), im::TextElem::make("")},
        {im::CustomElem::make("{}", "d"), im::TextElem::make("\x01 control")},
    };
    for (const auto& elems : lists) {
        auto reference = nlohmann::json::array();
        for (const auto& elem : elems) {
            if (elem->type() == im::ElemType::Text) {
                reference.push_back(
                    {{"type", "text"}, {"text", static_cast<const im::TextElem&>(*elem).text()}});
            } else {
                // Non-text entries are taken from encode itself, so only the text entries are
                // compared against the library. Library objects keep their keys sorted, so encode
                // must write "text" before "type".
                reference.push_back(nlohmann::json::parse(ElemCodec::encode({elem}))[0]);
            }
        }
        EXPECT_EQ(ElemCodec::encode(elems),
                  reference.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
}

// decodeReceived gives the stored form text only for exactly one text element with just a string
// "text" and "type". Otherwise the stored JSON is the received string unchanged, including the
// extra key and the width beyond the int range. Either way, the elements must match decode.
TEST(ElemCodecTest, AReceivedMessageIsStoredAsItCameUnlessItIsOnePlainLine) {
    const struct {
        const char* json;
        std::optional<std::string> text;  // the store's text form, when it has one
    } cases[] = {
        {R"([{"type":"text","text":"plain"}])", "plain"},
        {R"([{"text":"any order","type":"text"}])", "any order"},
        {R"([{"type":"text","text":"hi","style":"bold"}])", std::nullopt},
        {R"([{"type":"text","text":"a"},{"type":"text","text":"b"}])", std::nullopt},
        {R"([{"type":"text","text":7}])", std::nullopt},
        {R"([{"type":"sound","url":"http://127.0.0.1/a.amr","duration":7}])", std::nullopt},
        {R"([{"type":"image","url":"u","width":5000000000,"height":3,"thumb":"t"}])", std::nullopt},
        {R"([{"type":"other","kind":"file","size":12}])", std::nullopt},
        {"not json", std::nullopt},
        {"[]", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto received = ElemCodec::decodeReceived(c.json);
        EXPECT_EQ(received.stored.text, c.text);
        EXPECT_EQ(received.stored.json, c.text ? "" : c.json);
        // The elements are what decode reads, and the stored form reads back the same way.
        auto decoded = ElemCodec::decode(c.json);
        auto fromStore = ElemCodec::fromStored(received.stored.json, received.stored.text);
        ASSERT_EQ(received.elems.size(), decoded.size());
        ASSERT_EQ(fromStore.size(), decoded.size());
        for (size_t i = 0; i < decoded.size(); ++i) {
            EXPECT_EQ(received.elems[i]->type(), decoded[i]->type());
            EXPECT_EQ(fromStore[i]->type(), decoded[i]->type());
        }
    }
}

// The expected result comes from the library itself, so escapes, invalid bytes, trailing
// whitespace or brackets, and duplicate keys must be decided the same way the library decides
// them.
TEST(ElemCodecTest, ChatLinesAreReadAsTheJsonLibraryReadsThem) {
    // Lines of one text element in every shape near the common one; each must come out as the
    // library reads it: its text when it is exactly one text element, else as it came.
    const std::string cases[] = {
        R"([{"type":"text","text":"plain"}])",
        R"([{"text":"other order","type":"text"}])",
        R"([{"type":"text","text":"{\"type\":2,\"msg\":\"q \\\" s \\\\ \/ \b\f\n\r\t\"}"}])",
        R"([{"type":"text","text":""}])",
        R"([{"type":"text","text":"code \u00e9 \ud83d\ude00"}])",
        "[{\"type\":\"text\",\"text\":\"caf\xc3\xa9\"}]",
        "[{\"type\":\"text\",\"text\":\"bad \xff byte\"}]",
        "[{\"type\":\"text\",\"text\":\"raw \x01 control\"}]",
        "[{\"type\":\"text\",\"text\":\"del \x7f\"}]",
        R"([{"type":"text","text":"odd \q escape"}])",
        R"([{"type":"text","text":"trailing backslash\"}])",
        R"([{"type":"text","text":"unterminated)",
        R"([{"type":"text","text":"a"}] )",
        R"([{"type":"text","text":"a"},{"type":"text","text":"b"}])",
        R"([{"type":"text","text":"a","text":"b"}])",
        R"([{"text":"a","type":"text","style":"bold"}])",
        R"([{"text":"a","type":"image"}])",
        R"([{"type":"text","text":"a"}]])",
        R"([{"type":"text", "text":"spaced"}])",
    };
    for (const auto& json : cases) {
        SCOPED_TRACE(json);
        std::optional<std::string> expected;
        // With exceptions off, bad input yields a discarded value instead of throwing.
        const auto parsed = nlohmann::json::parse(json, nullptr, false);
        // The plain form requires a one-entry array holding an object with exactly two members:
        // "type" equal to "text", and "text" that is a string.
        if (!parsed.is_discarded() && parsed.is_array() && parsed.size() == 1 &&
            parsed[0].is_object() && parsed[0].size() == 2 &&
            parsed[0].value("type", "") == "text" && parsed[0].contains("text") &&
            parsed[0]["text"].is_string()) {
            expected = parsed[0]["text"].get<std::string>();
        }
        auto received = ElemCodec::decodeReceived(json);
        EXPECT_EQ(received.stored.text, expected);
        EXPECT_EQ(received.stored.json, expected ? "" : json);
        auto decoded = ElemCodec::decode(json);
        if (expected) {
            ASSERT_EQ(decoded.size(), 1u);
            ASSERT_EQ(received.elems.size(), 1u);
            EXPECT_EQ(std::static_pointer_cast<im::TextElem>(decoded[0])->text(), *expected);
            EXPECT_EQ(std::static_pointer_cast<im::TextElem>(received.elems[0])->text(), *expected);
        } else {
            // Outside the plain form, only the element counts of decode and decodeReceived must
            // match.
            EXPECT_EQ(decoded.size(), received.elems.size());
        }
    }
}

TEST(ElemCodecTest, AnElementOfAnUnknownKindIsWrittenBackAsItCame) {
    const std::string entries[] = {
        R"({"type":"sound","url":"http://127.0.0.1/a.amr","duration":7,"extra":{"k":[1,2]}})",
        R"({"type":"other","kind":"file","size":12})",
        R"({"type":"location","lat":1.5})",
    };
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry);
        auto elems = ElemCodec::decode("[" + entry + "]");
        ASSERT_EQ(elems.size(), 1u);
        ASSERT_EQ(elems[0]->type(), im::ElemType::Other);
        // The two sides are compared as parsed values, so key order and spacing may differ from
        // the input.
        EXPECT_EQ(nlohmann::json::parse(ElemCodec::encode(elems)),
                  nlohmann::json::parse("[" + entry + "]"));
    }
    // For an entry whose type is "other", kind() reads its "kind" member.
    EXPECT_EQ(std::static_pointer_cast<im::OtherElem>(ElemCodec::decode("[" + entries[1] + "]")[0])
                  ->kind(),
              "file");
    // One made here has only its kind to write.
    EXPECT_EQ(ElemCodec::encode({im::OtherElem::make("sound")}),
              R"([{"kind":"sound","type":"other"}])");
}

}  // namespace
