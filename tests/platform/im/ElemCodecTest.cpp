#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "im/CustomElem.h"
#include "im/ElemCodec.h"
#include "im/ImageElem.h"
#include "im/OtherElem.h"
#include "im/TextElem.h"

using im::ElemCodec;

namespace {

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
        auto elems = ElemCodec::decode(std::string(R"([{"type":"image","url":"u","width":)") +
                                       c.json + R"(,"height":)" + c.json + "}]");
        ASSERT_EQ(elems.size(), 1u);
        auto image = std::static_pointer_cast<im::ImageElem>(elems[0]);
        ASSERT_EQ(image->type(), im::ElemType::Image);
        EXPECT_EQ(image->width(), c.width);
        EXPECT_EQ(image->height(), c.width);
        EXPECT_EQ(image->url(), "u");
    }
    EXPECT_EQ(im::ImageElem::make("u", -1, 7)->width(), 0);
}

TEST(ElemCodecTest, UnreadableTextGivesNoElements) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string deepInside =
        R"([{"type":"custom","data":)" + std::string(5000, '[') + std::string(5000, ']') + "}]";
    for (const std::string& text :
         {std::string(), std::string("{\"type\":\"text\"}"), std::string("[{\"type\":"), deep,
          deepInside, std::string("[1,\"x\",null]")}) {
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_TRUE(ElemCodec::decode(text).empty());
    }
}

TEST(ElemCodecTest, OneTextLineIsStoredAsItsTextAndEverythingElseAsJson) {
    auto line = ElemCodec::toStored({im::TextElem::make("hi \"there\"")});
    EXPECT_EQ(line.text, "hi \"there\"");
    EXPECT_EQ(line.json, "");
    auto back = ElemCodec::fromStored(line.json, line.text);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(std::static_pointer_cast<im::TextElem>(back[0])->text(), "hi \"there\"");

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

}  // namespace
