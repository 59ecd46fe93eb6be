// The models below are declared before the full JSON header is included: declaring a model must
// work with the light header alone.
#include "foundation/ModelMapper.h"

#ifdef INCLUDE_NLOHMANN_JSON_HPP_
#error "foundation/ModelMapper.h must not pull in the full nlohmann header"
#endif

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace foundation {
namespace {

using M = ModelMapper;

// The wire key "id" fills tagId, so the member name and the JSON key differ; the defaulted `==`
// lets tests compare whole tags.
struct TagModel {
    std::optional<std::string> tagId;
    std::optional<std::string> tagName;
    static void describe(M::Fields<TagModel>& f) {
        f.field("id", &TagModel::tagId);
        f.field("tagName", &TagModel::tagName);
    }
    bool operator==(const TagModel&) const = default;
};

// Texts are optional so absent and empty stay apart, while integers and booleans are plain with
// zero defaults and are always written. The order of the calls in describe sets the order of keys
// in the output.
struct UserBaseInfo {
    std::optional<std::string> userId;
    std::optional<std::string> sigLine;
    std::int64_t gender = 0;
    std::optional<std::string> name;
    std::int64_t level = 0;
    std::optional<std::string> txIdentifier;
    bool isFollowed = false;
    std::optional<std::string> text;
    std::int64_t type = 0;
    static void describe(M::Fields<UserBaseInfo>& f) {
        f.field("userId", &UserBaseInfo::userId);
        f.field("sigLine", &UserBaseInfo::sigLine);
        f.field("gender", &UserBaseInfo::gender);
        f.field("name", &UserBaseInfo::name);
        f.field("level", &UserBaseInfo::level);
        f.field("txIdentifier", &UserBaseInfo::txIdentifier);
        f.field("isFollowed", &UserBaseInfo::isFollowed);
        f.field("text", &UserBaseInfo::text);
        f.field("type", &UserBaseInfo::type);
    }
    bool operator==(const UserBaseInfo&) const = default;
};

// `base<UserBaseInfo>()` brings in the base's fields first. Re-declaring txIdentifier must not
// repeat its key in the output, which MapsInheritedNestedRemappedAndTypedArrayFields checks.
struct UserInfo : UserBaseInfo {
    std::optional<std::string> txUserSig;
    std::optional<std::string> phone;
    std::int64_t videoCount = 0;
    bool isHost = false;
    double evaluateValue = 0;
    std::vector<TagModel> tags;
    static void describe(M::Fields<UserInfo>& f) {
        f.base<UserBaseInfo>();
        f.field("txIdentifier", &UserInfo::txIdentifier);  // re-declared, same storage
        f.field("txUserSig", &UserInfo::txUserSig);
        f.field("phone", &UserInfo::phone);
        f.field("videoCount", &UserInfo::videoCount);
        f.field("isHost", &UserInfo::isHost);
        f.field("evaluateValue", &UserInfo::evaluateValue);
        f.field("tags", &UserInfo::tags);
    }
    bool operator==(const UserInfo&) const = default;
};

struct LevelInfo {};  // no descriptor: an empty record

// price is 32-bit, so values are truncated and clamped to that range; for example, 2.9 becomes 2.
struct GiftRecord {
    std::optional<std::string> giftId;
    std::optional<std::string> giftName;
    std::int32_t price = 0;
    static void describe(M::Fields<GiftRecord>& f) {
        f.field("id", &GiftRecord::giftId);
        f.field("giftName", &GiftRecord::giftName);
        f.field("price", &GiftRecord::price);
    }
    bool operator==(const GiftRecord&) const = default;
};

struct BankCard {
    std::optional<std::string> bankId;
    std::optional<std::string> bankName;
    static void describe(M::Fields<BankCard>& f) {
        // alias("id") lets bankId also be read from "id". The main key wins when it holds a value,
        // a null main key falls back to the alias, and output uses only "bankId".
        f.field("bankId", &BankCard::bankId).alias("id");
        f.field("bankName", &BankCard::bankName);
    }
};

// Covers every non-scalar field kind: a record with no descriptor, a raw JsonValue, an optional
// model, a model vector and an optional vector. Values of the wrong shape leave each of them at
// its default.
struct MainPage {
    std::optional<std::string> charm;
    LevelInfo levelInfo;
    JsonValue tags;
    std::int32_t age = 0;
    std::optional<GiftRecord> favourite;
    std::vector<GiftRecord> giftList;
    std::optional<std::vector<GiftRecord>> recent;
    static void describe(M::Fields<MainPage>& f) {
        f.field("charm", &MainPage::charm);
        f.field("levelInfo", &MainPage::levelInfo);
        f.field("tags", &MainPage::tags);
        f.field("age", &MainPage::age);
        f.field("favourite", &MainPage::favourite);
        f.field("giftList", &MainPage::giftList);
        f.field("recent", &MainPage::recent);
    }
};

// A recursive model: a comment holding its replies.
struct Comment {
    std::optional<std::string> body;
    std::vector<Comment> replies;
    static void describe(M::Fields<Comment>& f) {
        f.field("body", &Comment::body);
        f.field("replies", &Comment::replies);
    }
};

// Every scalar kind with a non-zero default, so "left at default" is visible.
struct Scalars {
    std::optional<std::string> t = "dflt";
    std::int64_t i = -1;
    std::int32_t s = -1;
    double d = -1.5;
    bool b = true;
    static void describe(M::Fields<Scalars>& f) {
        f.field("t", &Scalars::t);
        f.field("i", &Scalars::i);
        f.field("s", &Scalars::s);
        f.field("d", &Scalars::d);
        f.field("b", &Scalars::b);
    }
};

// data is kept raw, so the caller can map the payload later into a type of its choice, as the
// envelope test does with `arrayFromJson<GiftRecord>`.
struct ResponseContainerModel {
    std::int64_t code = 0;
    std::optional<std::string> msg;
    JsonValue data;
    bool success = false;
    static void describe(M::Fields<ResponseContainerModel>& f) {
        f.field("code", &ResponseContainerModel::code);
        f.field("msg", &ResponseContainerModel::msg);
        f.field("data", &ResponseContainerModel::data);
        f.field("success", &ResponseContainerModel::success);
    }
};

// A request model with its keys declared out of alphabetical order.
struct EditProfileRequest {
    std::optional<std::string> nickName;
    std::optional<std::string> hoby;
    std::int64_t gender = 0;
    std::optional<std::string> birth;
    bool isPublic = false;
    double lat = 0;
    std::optional<std::vector<TagModel>> tags;
    // Output order comes from these calls, not from the key names, so gender, isPublic and lat
    // keep this order in the parameter dictionary.
    static void describe(M::Fields<EditProfileRequest>& f) {
        f.field("nickName", &EditProfileRequest::nickName);
        f.field("hoby", &EditProfileRequest::hoby);
        f.field("gender", &EditProfileRequest::gender);
        f.field("birth", &EditProfileRequest::birth);
        f.field("isPublic", &EditProfileRequest::isPublic);
        f.field("lat", &EditProfileRequest::lat);
        f.field("tags", &EditProfileRequest::tags);
    }
};

// Holds only optional texts, so a default instance gives the empty object {}.
struct TextsOnlyRequest {
    std::optional<std::string> ownerId;
    std::optional<std::string> keyword;
    static void describe(M::Fields<TextsOnlyRequest>& f) {
        f.field("ownerId", &TextsOnlyRequest::ownerId);
        f.field("keyword", &TextsOnlyRequest::keyword);
    }
};

// Mapping with only the light header: text in, text out.
std::string roundTripWithLightHeader(std::string_view text) {
    // fromJsonText gives nullopt for bad or non-object text; the helper then returns "none" so
    // tests can compare plain strings.
    auto user = ModelMapper::fromJsonText<UserInfo>(text);
    return user ? ModelMapper::toJsonText(*user) : std::string("none");
}

}  // namespace
}  // namespace foundation

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace foundation {
namespace {

Json parsed(std::string_view text) {
    Json value;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void; on failure the test goes on with a null value.
    EXPECT_TRUE(parseJson(text, value)) << text;
    return value;
}

// Each row puts one JSON value under all five keys and lists what each field type keeps. Object,
// array and null leave the defaults. Numeric text is read with spaces trimmed, so " 42 " gives 42.
// The text "false" sets only the bool. A number or boolean becomes text through number formatting,
// so false gives "0". Integers truncate 7.9 to 7 and clamp on overflow: 1e30 gives the maximum of
// both widths, and -4294967296 fits int64 but clamps int32 to its minimum.
TEST(ModelMapper, AppliesTheCoercionTableAndLeavesWrongShapesAtTheirDefaults) {
    using I64 = std::numeric_limits<std::int64_t>;
    using I32 = std::numeric_limits<std::int32_t>;
    struct Row {
        const char* value;  // put under every key of Scalars
        std::optional<std::string> t;
        std::int64_t i;
        std::int32_t s;
        double d;
        bool b;
    };
    const Row rows[] = {
        {.value = "{}", .t = "dflt", .i = -1, .s = -1, .d = -1.5, .b = true},
        {.value = "[1,2]", .t = "dflt", .i = -1, .s = -1, .d = -1.5, .b = true},
        {.value = "null", .t = "dflt", .i = -1, .s = -1, .d = -1.5, .b = true},
        {.value = R"("abc")", .t = "abc", .i = -1, .s = -1, .d = -1.5, .b = true},
        {.value = R"("")", .t = "", .i = -1, .s = -1, .d = -1.5, .b = true},
        {.value = R"(" 42 ")", .t = " 42 ", .i = 42, .s = 42, .d = 42.0, .b = true},
        {.value = R"("0")", .t = "0", .i = 0, .s = 0, .d = 0.0, .b = false},
        {.value = R"("false")", .t = "false", .i = -1, .s = -1, .d = -1.5, .b = false},
        {.value = "7.9", .t = "7.9", .i = 7, .s = 7, .d = 7.9, .b = true},
        {.value = "0", .t = "0", .i = 0, .s = 0, .d = 0.0, .b = false},
        {.value = "false", .t = "0", .i = 0, .s = 0, .d = 0.0, .b = false},
        {.value = "1e30", .t = "1e+30", .i = I64::max(), .s = I32::max(), .d = 1e30, .b = true},
        {.value = "-4294967296", .t = "-4294967296", .i = -4294967296, .s = I32::min(), .d = -4294967296.0, .b = true},
    };
    // SCOPED_TRACE tags any failure with the row's value, since every row runs the same
    // assertions.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        const std::string v = row.value;
        std::optional<Scalars> m;
        // The value is joined in unquoted, so the string rows carry their own quotes in the table.
        ASSERT_NO_THROW(
            m = M::fromJson<Scalars>(parsed(R"({"t":)" + v + R"(,"i":)" + v + R"(,"s":)" + v +
                                            R"(,"d":)" + v + R"(,"b":)" + v + "}")));
        ASSERT_TRUE(m);
        EXPECT_EQ(m->t, row.t);
        EXPECT_EQ(m->i, row.i);
        EXPECT_EQ(m->s, row.s);
        EXPECT_EQ(m->d, row.d);
        EXPECT_EQ(m->b, row.b);
    }

    // Missing keys keep the defaults; unknown keys are ignored.
    const auto untouched = M::fromJson<Scalars>(parsed(R"({"unknown":1,"T":"case matters"})"));
    // "T" does not fill t: keys must match exactly, including case.
    ASSERT_TRUE(untouched);
    EXPECT_EQ(untouched->t, "dflt");
    EXPECT_EQ(untouched->i, -1);
    EXPECT_TRUE(untouched->b);
}

// Every key gets a value of the wrong shape. The number under charm is still turned into text and
// the raw tags field keeps 7, but the record, optional, vector and optional-vector fields stay at
// their defaults.
TEST(ModelMapper, NonScalarFieldsIgnoreValuesOfTheWrongShape) {
    const auto page = M::fromJson<MainPage>(
        parsed(R"({"charm":5,"levelInfo":"x","tags":7,"favourite":[1],"giftList":{"id":"1"},)"
               R"("recent":"none"})"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->charm, "5");
    EXPECT_EQ(page->tags.json(), Json(7));  // raw values are kept as received, whatever they are
    EXPECT_FALSE(page->favourite);
    EXPECT_TRUE(page->giftList.empty());
    EXPECT_FALSE(page->recent);
}

// An empty string counts as a present value and is not turned into absence, and writing then
// reading the record gives an equal one.
TEST(ModelMapper, AbsentAndEmptyTextsStayDistinctBothWays) {
    const auto user = M::fromJson<UserBaseInfo>(parsed(R"({"userId":"","name":"Ann"})"));
    ASSERT_TRUE(user);
    ASSERT_TRUE(user->userId.has_value());
    EXPECT_EQ(*user->userId, "");
    EXPECT_FALSE(user->sigLine.has_value());

    // Room line payload: texts without a value are left out, integers and booleans always written.
    const std::string text = M::toJsonText(*user);
    // sigLine, txIdentifier and text have no value, so they are left out; the other keys follow
    // describe order.
    EXPECT_EQ(text,
              R"({"userId":"","gender":0,"name":"Ann","level":0,"isFollowed":false,"type":0})");

    const auto back = M::fromJsonText<UserBaseInfo>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, *user);

    // A room line without "type" is a like (type 0).
    const auto line = M::fromJsonText<UserBaseInfo>(R"({"userId":"9","text":"为主播点赞"})");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->type, 0);
    EXPECT_EQ(line->text, "为主播点赞");
}

// One reply fills an inherited record. The texts "12" and "4.5" become numbers, and 1 and "true"
// become true. The tag array drops the non-object element and reads the numeric id 2 as the text
// "2". serverOnly matches no field and is ignored.
TEST(ModelMapper, MapsInheritedNestedRemappedAndTypedArrayFields) {
    const Json reply = parsed(R"({
        "userId":"u1","name":"Lin","gender":1,"level":"12","txIdentifier":"im_u1",
        "isFollowed":1,"txUserSig":"sig","phone":"138","videoCount":3,"isHost":"true",
        "evaluateValue":"4.5","tags":[{"id":"t1","tagName":"music"},"junk",{"id":2}],
        "serverOnly":{"x":1}})");
    const auto user = M::fromJson<UserInfo>(reply);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userId, "u1");
    EXPECT_EQ(user->gender, 1);
    EXPECT_EQ(user->level, 12);
    EXPECT_EQ(user->txIdentifier, "im_u1");
    EXPECT_TRUE(user->isFollowed);
    EXPECT_EQ(user->txUserSig, "sig");
    EXPECT_EQ(user->videoCount, 3);
    EXPECT_TRUE(user->isHost);
    EXPECT_EQ(user->evaluateValue, 4.5);
    ASSERT_EQ(user->tags.size(), 2u);  // the non-object element is skipped
    EXPECT_EQ(user->tags[0], (TagModel{"t1", "music"}));
    EXPECT_EQ(user->tags[1], (TagModel{"2", std::nullopt}));

    // Base fields first, in the base's order; the re-declared key appears once, in its place.
    const OrderedJson out = M::toJson(*user);
    std::vector<std::string> keys;
    for (const auto& item : out.items()) keys.push_back(item.key());
    // txIdentifier stays in the base's slot between level and isFollowed, even though UserInfo
    // declares it again after base.
    EXPECT_EQ(keys, (std::vector<std::string>{"userId", "gender", "name", "level", "txIdentifier",
                                              "isFollowed", "type", "txUserSig", "phone",
                                              "videoCount", "isHost", "evaluateValue", "tags"}));
    EXPECT_EQ(out["tags"], OrderedJson::parse(R"([{"id":"t1","tagName":"music"},{"id":"2"}])"));

    // Stored as a sorted dictionary (the defaults cache) and read back: every field survives.
    const Json stored = removingNulls(M::toJson<Json>(*user));
    const auto restored = M::fromJson<UserInfo>(stored);
    ASSERT_TRUE(restored);
    EXPECT_EQ(*restored, *user);

    // A base record parsed from the full reply keeps only the base fields.
    const auto base = M::fromJson<UserBaseInfo>(reply);
    ASSERT_TRUE(base);
    EXPECT_EQ(M::toJsonText(*base),
              R"({"userId":"u1","gender":1,"name":"Lin","level":12,"txIdentifier":"im_u1",)"
              R"("isFollowed":true,"type":0})");

    // The same through the light-header path.
    EXPECT_EQ(roundTripWithLightHeader(M::toJsonText(*user)), M::toJsonText(*user));
}

TEST(ModelMapper, RemapsKeysAndAcceptsSeveralWireKeysForOneField) {
    // id 17 arrives as a number and is stored as the text "17", and the price text "5" becomes 5;
    // writing it back gives id as text and price as a number.
    const auto gift = M::fromJson<GiftRecord>(parsed(R"({"id":17,"giftName":"rose","price":"5"})"));
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->giftId, "17");
    EXPECT_EQ(gift->price, 5);
    EXPECT_EQ(M::toJsonText(*gift), R"({"id":"17","giftName":"rose","price":5})");

    struct Case {
        const char* json;
        std::optional<std::string> bankId;
    };
    const Case cases[] = {
        {R"({"bankId":"b1"})", "b1"},           {R"({"id":"b2"})", "b2"},
        {R"({"id":"b3","bankId":"b4"})", "b4"},  // the main key wins
        {R"({"id":"b5","bankId":null})", "b5"}, {R"({"bankName":"x"})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto card = M::fromJson<BankCard>(parsed(c.json));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->bankId, c.bankId);
    }
    BankCard card;
    card.bankId = "b6";
    // Only the main key is written, never the alias.
    EXPECT_EQ(M::toJsonText(card), R"({"bankId":"b6"})");
}

TEST(ModelMapper, MapsNestedRecordsOptionalModelsAndModelArrays) {
    const auto page = M::fromJson<MainPage>(parsed(R"({
        "charm":"99","levelInfo":{"level":3,"name":"gold"},"tags":[{"a":1},2],"age":3000000000,
        "favourite":{"id":"g1","price":2.9},"giftList":[{"id":"g2"},{"id":"g3"}],"recent":[]})"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->tags.json(), parsed(R"([{"a":1},2])"));
    EXPECT_EQ(page->age, std::numeric_limits<std::int32_t>::max());
    ASSERT_TRUE(page->favourite);
    EXPECT_EQ(page->favourite->giftId, "g1");
    EXPECT_EQ(page->favourite->price, 2);
    ASSERT_EQ(page->giftList.size(), 2u);
    EXPECT_EQ(page->giftList[1].giftId, "g3");
    ASSERT_TRUE(page->recent);
    EXPECT_TRUE(page->recent->empty());
    EXPECT_EQ(M::toJsonText(*page),
              R"({"charm":"99","levelInfo":{},"tags":[{"a":1},2],"age":2147483647,)"
              R"("favourite":{"id":"g1","price":2},"giftList":[{"id":"g2","price":0},)"
              R"({"id":"g3","price":0}],"recent":[]})");

    // Absent optional members and raw values are left out; a plain nested record and a plain
    // vector are always written.
    EXPECT_EQ(M::toJsonText(MainPage{}), R"({"levelInfo":{},"age":0,"giftList":[]})");

    // Two levels of nesting check that replies map through Comment's own descriptor at each depth.
    const auto thread = M::fromJson<Comment>(
        parsed(R"({"body":"a","replies":[{"body":"b","replies":[{"body":"c"}]}]})"));
    ASSERT_TRUE(thread);
    ASSERT_EQ(thread->replies.size(), 1u);
    ASSERT_EQ(thread->replies[0].replies.size(), 1u);
    EXPECT_EQ(thread->replies[0].replies[0].body, "c");
}

TEST(ModelMapper, ParameterDictionaryListsDeclaredKeysInOrderAndLeavesAbsentOnesOut) {
    EditProfileRequest request;
    // A default request writes only its non-optional fields; lat is a double, so it writes 0.0.
    EXPECT_EQ(toJsonText(M::parameters(request)), R"({"gender":0,"isPublic":false,"lat":0.0})");

    request.nickName = "Z";
    // An empty but present hoby is written as "", unlike an absent one.
    request.hoby = "";
    request.gender = 1;
    request.isPublic = true;
    request.lat = 31.25;
    request.tags = std::vector<TagModel>{{"t1", std::nullopt}};
    OrderedJson params = M::parameters(request);
    EXPECT_EQ(toJsonText(params),
              R"({"nickName":"Z","hoby":"","gender":1,"isPublic":true,"lat":31.25,)"
              R"("tags":[{"id":"t1"}]})");

    // Paging keys added by the client go after the declared ones.
    params["p"] = 3;
    params["size"] = 20;
    EXPECT_EQ(toJsonText(params),
              R"({"nickName":"Z","hoby":"","gender":1,"isPublic":true,"lat":31.25,)"
              R"("tags":[{"id":"t1"}],"p":3,"size":20})");

    EXPECT_EQ(toJsonText(M::parameters(TextsOnlyRequest{})), "{}");

    // The two-argument toJson fills an OrderedJson owned by the caller and must match parameters
    // exactly.
    OrderedJson viaLightForm;
    M::toJson(request, viaLightForm);
    EXPECT_EQ(viaLightForm, M::parameters(request));

    // A default TagModel has both texts absent, so it writes {}.
    EXPECT_EQ(toJsonText(M::arrayToJson(std::vector<TagModel>{{"a", "b"}, {}})),
              R"([{"id":"a","tagName":"b"},{}])");
}

// Inputs that are empty, cut short, malformed, followed by trailing characters, or whose top level
// is not an object must each give nullopt without throwing.
TEST(ModelMapper, NeverThrowsAndGivesNothingForMalformedOrNonObjectInput) {
    const char* texts[] = {"",          " ",   "{",    R"({"userId":)", "[1,2]",
                           R"("text")", "42",  "null", "{'a':1}",       "\xff\xfe",
                           "[{}]",      "{}}", "tru"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        std::optional<UserInfo> user;
        EXPECT_NO_THROW(user = M::fromJsonText<UserInfo>(text));
        EXPECT_FALSE(user);
    }
    // 100000 opening brackets with no closing ones must give nullopt instead of failing on the
    // deep nesting.
    const std::string deep = R"({"tags":)" + std::string(100000, '[') + "}";
    EXPECT_FALSE(M::fromJsonText<UserInfo>(deep));

    // None of these is an object or holds one, so fromJson gives nothing, arrayFromJson gives an
    // empty vector even for [1], and assign returns false while leaving "keep" untouched.
    for (const char* notObject : {"[1]", R"("a")", "3", "true", "null"}) {
        SCOPED_TRACE(notObject);
        EXPECT_FALSE(M::fromJson<UserInfo>(parsed(notObject)));
        EXPECT_TRUE(M::arrayFromJson<UserInfo>(parsed(notObject)).empty());
        UserInfo kept;
        kept.name = "keep";
        EXPECT_FALSE(M::assign(kept, parsed(notObject)));
        EXPECT_EQ(kept.name, "keep");
    }

    // An object without any known key gives a record of defaults.
    const auto empty = M::fromJsonText<UserInfo>("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, UserInfo{});
}

// assign changes only keys that are present with a usable value. phone becomes "2" and name stays
// because it is absent; level stays 4 because its value is null.
TEST(ModelMapper, AssignOverwritesPresentKeysOnly) {
    UserInfo user;
    user.name = "old";
    user.phone = "1";
    user.level = 4;
    ASSERT_TRUE(M::assign(user, parsed(R"({"phone":"2","level":null})")));
    EXPECT_EQ(user.name, "old");
    EXPECT_EQ(user.phone, "2");
    EXPECT_EQ(user.level, 4);
}

TEST(ModelMapper, DecodesAListReplyEnvelopeAndMovesValuesWhenGivenAnRvalue) {
    const std::string text =
        R"({"success":true,"code":0,"msg":"","data":{"dataList":[{"id":"g1","giftName":"a"},)"
        R"({"id":"g2","giftName":"b"}],"hasNextPage":true}})";
    const Json reply = parsed(text);

    const auto copied = M::fromJson<ResponseContainerModel>(reply);
    // The reply is mapped once from a borrowed value and once from a temporary; both must give the
    // same envelope, so moving the input loses nothing.
    const auto moved = M::fromJson<ResponseContainerModel>(Json(reply));
    ASSERT_TRUE(copied);
    ASSERT_TRUE(moved);
    for (const auto* envelope : {&*copied, &*moved}) {
        EXPECT_TRUE(envelope->success);
        EXPECT_EQ(envelope->code, 0);
        EXPECT_EQ(envelope->msg, "");
        EXPECT_EQ(envelope->data.boolean("hasNextPage"), true);
        const auto gifts = M::arrayFromJson<GiftRecord>(envelope->data.member("dataList"));
        ASSERT_EQ(gifts.size(), 2u);
        EXPECT_EQ(gifts[1].giftName, "b");
    }
    // arrayFromJson must give equal results from a temporary copy and from the borrowed sub-value.
    EXPECT_EQ(M::arrayFromJson<GiftRecord>(Json(reply["data"]["dataList"])),
              M::arrayFromJson<GiftRecord>(reply["data"]["dataList"]));

    // An empty or non-object reply gives an empty envelope to the caller.
    const auto none = M::fromJsonText<ResponseContainerModel>("[]");
    EXPECT_FALSE(none);
    // value_or supplies a default envelope, whose success is false and whose data is null.
    const ResponseContainerModel fallback = none.value_or(ResponseContainerModel{});
    EXPECT_FALSE(fallback.success);
    EXPECT_TRUE(fallback.data.isNull());
}

// The model as text (raw fields written out), or "none".
template <class T>
std::string mapped(const std::optional<T>& model) {
    return model ? M::toJsonText(*model) : std::string("none");
}

// Maps the text both through the parser's own JsonValue and through a generic Json copy, under
// each null-key mode, and requires the same result for the single record and for the array form.
// In Remove mode the generic copy has its null keys stripped, so both sides see the same input.
template <class T>
void expectSameMapping(const std::string& text) {
    for (const auto nullKeys : {JsonValue::NullKeys::Keep, JsonValue::NullKeys::Remove}) {
        SCOPED_TRACE(nullKeys == JsonValue::NullKeys::Remove ? "null keys removed" : "null keys kept");
        Json generic = parsed(text);
        if (nullKeys == JsonValue::NullKeys::Remove) generic = removingNullKeys(generic);
        JsonValue read;
        ASSERT_TRUE(JsonValue::parse(text, read, nullKeys));
        ASSERT_TRUE(read.isParsed());
        EXPECT_EQ(mapped(M::fromJson<T>(read)), mapped(M::fromJson<T>(generic)));
        const auto fromRead = M::arrayFromJson<T>(read);
        const auto fromGeneric = M::arrayFromJson<T>(generic);
        ASSERT_EQ(fromRead.size(), fromGeneric.size());
        for (std::size_t i = 0; i < fromRead.size(); ++i) {
            // BankCard, MainPage and Comment have no `==`, so records are compared through their
            // written text.
            EXPECT_EQ(M::toJsonText(fromRead[i]), M::toJsonText(fromGeneric[i])) << i;
        }
    }
}

TEST(ModelMapper, MapsAParsedTextStraightFromTheParserAsItMapsTheGenericCopy) {
    // Every field kind, the coercions, repeated keys (the last counts, a null last one is
    // absent), aliases behind a null main key, wrong shapes, inheritance with a re-declared key.
    const char* users[] = {
        R"({"userId":7,"sigLine":null,"gender":"2","name":"名字","level":3.9,"txIdentifier":"a",)"
        R"("isFollowed":"true","text":false,"type":"12px","txUserSig":"s","phone":1.5,)"
        R"("videoCount":"x","isHost":1,"evaluateValue":"4.5e1","tags":[{"id":"1","tagName":)"
        R"("唱歌"},"hot",null,7,{"id":2,"tagName":null},[]]})",
        R"({"name":"a","name":"b","level":1,"level":null,"tags":{"id":"not a list"},)"
        R"("userId":{"k":1},"gender":[1],"isHost":"FALSE","evaluateValue":18446744073709551615})",
        R"([{"userId":"1"},null,"x",{"userId":"2","level":-9223372036854775808},[{"userId":"3"}]])",
    };
    for (const char* text : users) {
        SCOPED_TRACE(text);
        expectSameMapping<UserInfo>(text);
    }
    const char* pages[] = {
        R"({"charm":"9","levelInfo":{"any":1},"tags":[{"id":null},null,{"a":{"b":null}}],)"
        R"("age":"31","favourite":{"id":"g","price":"5"},"giftList":[{"id":"1"},2,{"giftName":)"
        R"("n","price":3000000000}],"recent":[]})",
        R"({"levelInfo":null,"tags":null,"favourite":null,"giftList":null,"recent":null})",
        R"({"levelInfo":[],"tags":{"k":null,"k":1},"favourite":"x","giftList":{},"recent":[{}]})",
    };
    for (const char* text : pages) {
        SCOPED_TRACE(text);
        expectSameMapping<MainPage>(text);
    }
    for (const char* text : {R"({"bankId":"b","id":"i"})", R"({"bankId":null,"id":"i"})",
                             R"({"bankId":"b","bankId":null,"id":"i"})", R"({"id":3})"}) {
        SCOPED_TRACE(text);
        expectSameMapping<BankCard>(text);
    }
    expectSameMapping<Comment>(
        R"({"body":"a","replies":[{"body":"b","replies":[{"body":"c","replies":null}]},{}]})");
    // Edge coercions: 1e21 turned into text, a negative fraction truncated, an int32 underflow
    // given as text, hex text, and "2" as a boolean. Only agreement between the two paths is
    // checked, not the values.
    expectSameMapping<Scalars>(R"({"t":1e21,"i":-1.9,"s":"-3000000000","d":"0x10","b":"2"})");
    expectSameMapping<ResponseContainerModel>(
        R"({"success":"1","code":"404","msg":12,"data":{"dataList":[{"a":null}],"x":null}})");
}

// Raw fields taken from a parsed text must stay usable after the original JsonValue is reset. The
// Remove-mode parse drops the null member inside tags, which leaves {} there.
TEST(ModelMapper, RawFieldsOfAParsedTextShareItsDocument) {
    JsonValue reply;
    ASSERT_TRUE(JsonValue::parse(
        R"({"success":true,"data":{"tags":["a",{"b":null}],"giftList":[{"id":"1"}]}})", reply,
        JsonValue::NullKeys::Remove));
    const auto envelope = M::fromJson<ResponseContainerModel>(reply);
    ASSERT_TRUE(envelope);
    EXPECT_TRUE(envelope->data.isParsed());
    reply = JsonValue();  // the envelope keeps what it needs
    const auto page = M::fromJson<MainPage>(envelope->data);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->tags.isParsed());
    EXPECT_EQ(page->tags.json(), Json::parse(R"(["a",{}])"));
    ASSERT_EQ(page->giftList.size(), 1u);
    EXPECT_EQ(page->giftList[0].giftId, "1");
}

}  // namespace
}  // namespace foundation
