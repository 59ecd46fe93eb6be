// The fixture files under tests/fixtures: they load, name real operations, fill the models
// their replies map into, point at images that exist, and cover the screens' operations; and
// the loader's own rules (format errors, which variant a request chooses, placeholders).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "api/OperationRules.h"
#include "api/ResponseContainerModel.h"
#include "api/WebClient.h"
#include "fixtures/ApiCatalogue.h"
#include "fixtures/WalletBook.h"
#include "foundation/FileUtil.h"
#include "foundation/Json.h"
#include "foundation/JsonValue.h"
#include "foundation/ModelMapper.h"
#include "models/api/QiniuTokenModel.h"
#include "models/browse/ChannelRequestModel.h"
#include "models/browse/CharmUser.h"
#include "models/browse/DiscoverBanner.h"
#include "models/browse/HostInfo.h"
#include "models/browse/RichRankInfo.h"
#include "models/live/CloseLive.h"
#include "models/live/GiftInRoomRecord.h"
#include "models/live/GiftRecord.h"
#include "models/live/LiveInfo.h"
#include "models/live/ProductGift.h"
#include "models/live/RoomSetInfo.h"
#include "models/live/UserAvatarModel.h"
#include "models/profile/FeedBackOptionModel.h"
#include "models/profile/FocusUser.h"
#include "models/profile/NoticeUser.h"
#include "models/profile/SystemTagResponseModel.h"
#include "models/shell/CheckAppUpdate.h"
#include "models/shell/CheckUpdateInfoModel.h"
#include "models/shell/LoginInfoModel.h"
#include "models/shell/ShareInfo.h"
#include "models/shell/TagModel.h"
#include "models/shell/UserBaseInfo.h"
#include "models/shell/UserInfo.h"
#include "models/tasks/HroomTaskOutroom.h"
#include "models/tasks/RoomTaskInfo.h"
#include "models/tasks/TaskInfo.h"
#include "models/tasks/VRoomTaskOutroom.h"
#include "models/wallet/BankInfo.h"
#include "models/wallet/CashAccAmts.h"
#include "models/wallet/ConsumeRecord.h"
#include "models/wallet/MyBankCardInfoModel.h"
#include "models/wallet/MyWalletInfo.h"
#include "models/wallet/RechargeRecord.h"
#include "models/wallet/WithDrawRecord.h"
#include "net/HttpResponse.h"
#include "support/FixtureSet.h"
#include "support/TempDir.h"
#include "wallet/RechargeProducts.h"

namespace {

using foundation::Json;
using foundation::ModelMapper;
using qvtest::Fixture;
using qvtest::FixtureSet;

// The fields of a mapped record still at their default values ("key", "key.inner",
// "key[2].inner"): an absent text, a zero number, false, a null or empty raw value, a missing
// nested record or an empty list of records.
void collectUnfilled(const ModelMapper::ModelType& type, const void* model, const std::string& prefix,
                     std::vector<std::string>& out) {
    using Kind = ModelMapper::FieldKind;
    for (const auto& field : type.fields) {
        const void* member = field.locate(const_cast<void*>(model));
        const std::string name = prefix + field.key;
        bool filled = true;
        switch (field.kind) {
            case Kind::Text:
                filled = static_cast<const std::optional<std::string>*>(member)->has_value();
                break;
            case Kind::Int64:
                filled = *static_cast<const std::int64_t*>(member) != 0;
                break;
            case Kind::Int32:
                filled = *static_cast<const std::int32_t*>(member) != 0;
                break;
            case Kind::Double:
                filled = *static_cast<const double*>(member) != 0;
                break;
            case Kind::Bool:
                filled = *static_cast<const bool*>(member);
                break;
            case Kind::Raw: {
                const auto& raw = *static_cast<const foundation::JsonValue*>(member);
                filled = !raw.isNull() && ((!raw.isArray() && !raw.isObject()) || raw.size() > 0);
                break;
            }
            case Kind::Model: {
                const void* nested = field.nested->present(member);
                filled = nested != nullptr;
                if (filled) collectUnfilled(field.nested->type(), nested, name + ".", out);
                break;
            }
            case Kind::ModelArray: {
                const void* vector = field.nested->present(member);
                const std::size_t count = vector != nullptr ? field.nested->count(vector) : 0;
                filled = count > 0;
                for (std::size_t i = 0; i < count; ++i) {
                    collectUnfilled(field.nested->type(), field.nested->element(vector, i),
                                    name + "[" + std::to_string(i) + "].", out);
                }
                break;
            }
        }
        if (!filled) out.push_back(name);
    }
}

// What a model checker reports for one record: the declared keys, and those left at default
// (or "<not an object>").
struct ModelCheck {
    std::set<std::string> keys;
    std::vector<std::string> unfilled;
};

template <class T>
ModelCheck checkRecord(const Json& record) {
    ModelCheck check;
    for (const auto& field : ModelMapper::typeOf<T>().fields) check.keys.insert(field.key);
    const std::optional<T> model = ModelMapper::fromJson<T>(record);
    if (!model) {
        check.unfilled.push_back("<not an object>");
        return check;
    }
    collectUnfilled(ModelMapper::typeOf<T>(), &*model, "", check.unfilled);
    return check;
}

// What the tests do with a model a fixture names: check a record of it, and write out what an
// envelope's `data` maps into (its "dataList" records and "hasNextPage" for a list, else one
// record), for comparing two readings of one reply.
struct ModelKind {
    std::function<ModelCheck(const Json&)> check;
    std::function<std::string(const api::ResponseContainerModel&, bool list)> mapData;
};

template <class T>
ModelKind kindOf() {
    using Rules = api::OperationRules;
    return {checkRecord<T>, [](const api::ResponseContainerModel& envelope, bool list) {
                std::string text;
                if (list) {
                    for (const T& record : Rules::dataListAs<T>(envelope)) {
                        text += ModelMapper::toJsonText(record) + "\n";
                    }
                    return text + (Rules::hasNextPage(envelope) ? "more" : "last");
                }
                const auto record = Rules::dataAs<T>(envelope);
                return record ? ModelMapper::toJsonText(*record) : std::string("none");
            }};
}

// The models fixture files may name. A fixture of a new model adds its line here.
const std::map<std::string, ModelKind>& modelCheckers() {
    static const std::map<std::string, ModelKind> checkers = {
        {"api::QiniuTokenModel", kindOf<api::QiniuTokenModel>()},
        {"browse::ChannelRequestModel", kindOf<browse::ChannelRequestModel>()},
        {"browse::CharmUser", kindOf<browse::CharmUser>()},
        {"browse::DiscoverBanner", kindOf<browse::DiscoverBanner>()},
        {"browse::HostInfo", kindOf<browse::HostInfo>()},
        {"browse::RichRankInfo", kindOf<browse::RichRankInfo>()},
        {"live::CloseLive", kindOf<live::CloseLive>()},
        {"live::GiftRecord", kindOf<live::GiftRecord>()},
        {"live::GiftInRoomRecord", kindOf<live::GiftInRoomRecord>()},
        {"live::LiveInfo", kindOf<live::LiveInfo>()},
        {"live::ProductGift", kindOf<live::ProductGift>()},
        {"live::RoomSetInfo", kindOf<live::RoomSetInfo>()},
        {"live::UserAvatarModel", kindOf<live::UserAvatarModel>()},
        {"profile::FeedBackOptionModel", kindOf<profile::FeedBackOptionModel>()},
        {"profile::FocusUser", kindOf<profile::FocusUser>()},
        {"profile::NoticeUser", kindOf<profile::NoticeUser>()},
        {"profile::SystemTagResponseModel", kindOf<profile::SystemTagResponseModel>()},
        {"shell::CheckAppUpdate", kindOf<shell::CheckAppUpdate>()},
        {"shell::CheckUpdateInfoModel", kindOf<shell::CheckUpdateInfoModel>()},
        {"shell::LoginInfoModel", kindOf<shell::LoginInfoModel>()},
        {"shell::ShareInfo", kindOf<shell::ShareInfo>()},
        {"shell::TagModel", kindOf<shell::TagModel>()},
        {"shell::UserBaseInfo", kindOf<shell::UserBaseInfo>()},
        {"shell::UserInfo", kindOf<shell::UserInfo>()},
        {"tasks::HroomTaskOutroom", kindOf<tasks::HroomTaskOutroom>()},
        {"tasks::RoomTaskInfo", kindOf<tasks::RoomTaskInfo>()},
        {"tasks::TaskInfo", kindOf<tasks::TaskInfo>()},
        {"tasks::VRoomTaskOutroom", kindOf<tasks::VRoomTaskOutroom>()},
        {"wallet::BankInfo", kindOf<wallet::BankInfo>()},
        {"wallet::CashAccAmts", kindOf<wallet::CashAccAmts>()},
        {"wallet::ConsumeRecord", kindOf<wallet::ConsumeRecord>()},
        {"wallet::MyBankCardInfoModel", kindOf<wallet::MyBankCardInfoModel>()},
        {"wallet::MyWalletInfo", kindOf<wallet::MyWalletInfo>()},
        {"wallet::RechargeRecord", kindOf<wallet::RechargeRecord>()},
        {"wallet::WithDrawRecord", kindOf<wallet::WithDrawRecord>()},
    };
    return checkers;
}

// Placeholder values as a server would fill them.
const qvtest::FixturePlaceholders kValues{"http://127.0.0.1:40000", "rtmp://127.0.0.1:40001/live",
                                               "T0123456789"};

Json defaultReply(const Fixture& fixture) {
    Json reply;
    EXPECT_TRUE(foundation::parseJsonObject(
        qvtest::expandPlaceholders(fixture.defaultVariant().body, kValues), reply))
        << fixture.file;
    return reply;
}

// Why the default reply of `fixture` does not fill its declared model (empty when it does): a
// refusal, an unknown model, `data` not of the declared shape (one record, a page or a plain
// list), a "mayBeDefault" naming no field of the model, a field left at its default that
// "mayBeDefault" does not allow.
std::vector<std::string> modelFaults(const Fixture& fixture) {
    std::vector<std::string> faults;
    const Json reply = defaultReply(fixture);
    if (!reply.value("success", false)) faults.push_back("the default reply is a refusal");
    if (fixture.model.empty()) {
        if (!fixture.mayBeDefault.empty()) faults.push_back("\"mayBeDefault\" without a \"model\"");
        return faults;
    }
    const auto checker = modelCheckers().find(fixture.model);
    if (checker == modelCheckers().end()) {
        faults.push_back("unknown model " + fixture.model + ": add it to modelCheckers()");
        return faults;
    }
    const Json& data = foundation::jsonMember(reply, "data");
    std::vector<Json> records;
    if (fixture.page || fixture.list) {
        if (fixture.page && !foundation::jsonMember(data, "hasNextPage").is_boolean()) {
            faults.push_back("a page needs a boolean \"hasNextPage\"");
        }
        const Json& list = foundation::jsonMember(data, "dataList");
        if (!list.is_array() || list.empty()) {
            faults.push_back("a list needs records in \"dataList\"");
            return faults;
        }
        records.assign(list.begin(), list.end());
    } else {
        records.push_back(data);
    }
    std::set<std::string> keys;
    for (const Json& record : records) {
        const ModelCheck check = checker->second.check(record);
        keys = check.keys;
        for (const auto& field : check.unfilled) {
            const bool allowed = std::find(fixture.mayBeDefault.begin(), fixture.mayBeDefault.end(),
                                           field) != fixture.mayBeDefault.end();
            if (!allowed) faults.push_back(field + " is left at its default in " + record.dump());
        }
    }
    for (const auto& allowed : fixture.mayBeDefault) {
        const std::string top = allowed.substr(0, allowed.find_first_of(".["));
        if (!keys.count(top)) {
            faults.push_back("\"mayBeDefault\" names " + allowed + ", which " + fixture.model +
                             " lacks");
        }
    }
    return faults;
}

// The faults one per line, for a failure message.
std::string joined(const std::vector<std::string>& faults) {
    std::string text;
    for (const auto& fault : faults) text += fault + "\n";
    return text;
}

// The products the store sells (resources/store/products.json): identifier, title, price.
Json storeProducts() {
    const auto catalogue = foundation::FileUtil::readFile(QV_SOURCE_DIR "/resources/store/products.json");
    EXPECT_TRUE(catalogue);
    Json products;
    EXPECT_TRUE(catalogue && foundation::parseJsonObject(*catalogue, products));
    const Json& list = foundation::jsonMember(products, "products");
    return list.is_array() ? list : Json::array();
}

// What each product's row promises a purchase credits: the Q码 its store title names ("980Q码
// Quenvox值") and the bonus the app's recharge screens show beside it ("赠送10Q码").
std::map<std::string, std::int64_t> promisedCredits() {
    std::map<std::string, std::int64_t> credits;
    for (const Json& product : storeProducts()) {
        const std::string id = product["identifier"];
        const std::string title = product["title"];
        std::int64_t credit = std::stoll(title.substr(0, title.find("Q码")));
        if (const auto bonus = wallet::RechargeProducts::bonusText(id)) {
            const std::string given = "赠送";
            EXPECT_EQ(bonus->rfind(given, 0), 0u) << id << ": " << *bonus;
            credit += std::stoll(bonus->substr(given.size()));
        }
        credits[id] = credit;
    }
    return credits;
}

class ShippedFixturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto loaded = FixtureSet::load(FixtureSet::shippedDir(), &error);
        ASSERT_TRUE(loaded) << error;
        set = std::move(*loaded);
        ASSERT_FALSE(set.fixtures().empty());
    }
    // The `data` of a shipped reply: the named variant's, else the default's.
    Json dataOf(const char* path, const char* variant = nullptr) const {
        const Fixture* fixture = set.find(path);
        EXPECT_NE(fixture, nullptr) << path;
        if (fixture == nullptr) return Json();
        const auto* chosen = variant ? fixture->variant(variant) : &fixture->defaultVariant();
        EXPECT_NE(chosen, nullptr) << path << " " << (variant ? variant : "");
        Json reply;
        if (chosen == nullptr || !foundation::parseJsonObject(chosen->body, reply)) return Json();
        return foundation::jsonMember(reply, "data");
    }
    FixtureSet set;
};

TEST_F(ShippedFixturesTest, EveryFileNamesAnOperationOfTheCatalogue) {
    const auto& catalogue = fixtures::apiCataloguePaths();
    ASSERT_FALSE(catalogue.empty());
    for (const auto& fixture : set.fixtures()) {
        EXPECT_TRUE(std::binary_search(catalogue.begin(), catalogue.end(), fixture.path))
            << fixture.file << ": the server client has no operation " << fixture.path;
    }
}

TEST_F(ShippedFixturesTest, EachDefaultReplyFillsItsModel) {
    for (const auto& fixture : set.fixtures()) {
        const auto faults = modelFaults(fixture);
        EXPECT_TRUE(faults.empty()) << fixture.file << ":\n" << joined(faults);
    }
}

// Replies are read straight from the parser's document; every shipped reply must read as it
// did through the generic tree (parsed, null keys removed, then mapped), envelope and model.
TEST_F(ShippedFixturesTest, EveryReplyReadsStraightFromTheParserAsThroughTheGenericTree) {
    int replies = 0;
    for (const auto& fixture : set.fixtures()) {
        const auto kind = modelCheckers().find(fixture.model);
        for (const auto& variant : fixture.variants) {
            SCOPED_TRACE(fixture.file + " (" + variant.name + ")");
            net::HttpResponse response;
            response.statusCode = 200;
            response.headers.add("Content-Type", "application/json;charset=UTF-8");
            response.body = qvtest::expandPlaceholders(variant.body, kValues);
            const auto read = api::WebClient::interpretReply(response);
            ASSERT_TRUE(read.ok);
            EXPECT_TRUE(read.envelope.data.isNull() || read.envelope.data.isParsed());

            Json generic;
            ASSERT_TRUE(foundation::parseJson(response.body, generic));
            const auto before = ModelMapper::fromJson<api::ResponseContainerModel>(
                foundation::removingNullKeys(std::move(generic)));
            ASSERT_TRUE(before);
            EXPECT_EQ(read.envelope.success, before->success);
            EXPECT_EQ(read.envelope.code, before->code);
            EXPECT_EQ(read.envelope.msg, before->msg);
            EXPECT_EQ(read.envelope.data.json(), before->data.json());
            if (kind != modelCheckers().end()) {
                const bool list = fixture.page || fixture.list;
                EXPECT_EQ(kind->second.mapData(read.envelope, list),
                          kind->second.mapData(*before, list));
            }
            ++replies;
        }
    }
    EXPECT_GT(replies, 50);
}

TEST_F(ShippedFixturesTest, ImageAddressesPointAtShippedImages) {
    const std::string images = QV_SOURCE_DIR "/resources/fixtures/";
    const std::string prefix = "{server}/images/";
    int seen = 0;
    for (const auto& fixture : set.fixtures()) {
        for (const auto& variant : fixture.variants) {
            for (size_t pos = variant.body.find(prefix); pos != std::string::npos;
                 pos = variant.body.find(prefix, pos + 1)) {
                const size_t start = pos + prefix.size();
                const std::string name = variant.body.substr(start, variant.body.find('"', start) - start);
                EXPECT_TRUE(foundation::FileUtil::isRegularFile(images + name))
                    << fixture.file << " (" << variant.name << ") points at a missing image " << name;
                ++seen;
            }
        }
    }
    EXPECT_GT(seen, 0);
}

TEST_F(ShippedFixturesTest, TheDemoAccountSignsInWithItsCredentialsOnly) {
    const Fixture* login = set.find("/open/phoneLogin");
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->choose(R"({"phone":"13800138000","psw":"demo1234"})").name, login->defaultName);
    EXPECT_TRUE(login->choose(R"({"phone":"13800138000","psw":"demo1234"})").account);
    EXPECT_FALSE(login->choose(R"({"phone":"13800138000","psw":"demo12345"})").account);
    EXPECT_FALSE(login->choose(R"({"phone":"13800138001","psw":"demo1234"})").account);
    EXPECT_FALSE(login->choose("{}").account);
}

namespace {

// The records of a reply's `data.dataList` (none when it has no list), and whether the reply
// says another page follows.
struct ListReply {
    std::vector<Json> records;
    bool hasNextPage = false;
};
ListReply listOf(const qvtest::FixtureVariant& variant) {
    ListReply list;
    Json reply;
    if (!foundation::parseJsonObject(variant.body, reply)) return list;
    const Json& data = foundation::jsonMember(reply, "data");
    const Json& records = foundation::jsonMember(data, "dataList");
    if (records.is_array()) list.records.assign(records.begin(), records.end());
    list.hasNextPage = foundation::jsonMember(data, "hasNextPage") == Json(true);
    return list;
}

// A request body for which every condition of the variant holds.
Json bodyFor(const qvtest::FixtureVariant& variant) {
    Json body = Json::object();
    for (const auto& condition : variant.when) {
        if (condition.kind == qvtest::FixtureVariant::Condition::Kind::Equals) body[condition.key] = condition.value;
        if (condition.kind == qvtest::FixtureVariant::Condition::Kind::Present) body[condition.key] = "x";
    }
    return body;
}

}  // namespace

// A list asks the page after one that held rows (without "hasNextPage": always; with it: while
// it says so). Served as the process serves them, that next page never brings the same rows
// again, or the list shows every row twice.
TEST_F(ShippedFixturesTest, ANextPageNeverRepeatsThePageBefore) {
    int checked = 0;
    for (const auto& fixture : set.fixtures()) {
        if (!fixture.page && !fixture.list) continue;
        // An operation is paged when its replies depend on the page ("p").
        const bool paged = std::any_of(fixture.variants.begin(), fixture.variants.end(), [](const auto& v) {
            return std::any_of(v.when.begin(), v.when.end(), [](const auto& c) { return c.key == "p"; });
        });
        for (const auto& name : fixture.serve) {
            const auto* variant = fixture.variant(name);
            ASSERT_NE(variant, nullptr);
            const ListReply first = listOf(*variant);
            if (first.records.empty() || (fixture.page ? !first.hasNextPage : !paged)) continue;
            Json body = bodyFor(*variant);
            ASSERT_EQ(&fixture.choose(body.dump()), variant) << fixture.file << " (" << name << ")";
            const std::string page = body.contains("p") ? body["p"].get<std::string>() : "1";
            body["p"] = std::to_string(std::stoi(page) + 1);
            const auto& next = fixture.choose(body.dump());
            for (const Json& record : listOf(next).records) {
                EXPECT_EQ(std::count(first.records.begin(), first.records.end(), record), 0)
                    << fixture.file << ": page " << body["p"] << " (" << next.name << ") repeats a row of "
                    << name << ": " << record.dump();
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 5);
}

// Every room reads alike on every list that shows it (host, viewers, group), so that the viewers
// the app's IM groups are seeded with are the ones its card shows; and it lives in one channel
// page, as every want order of the hall in one of the channels the channel list gives.
TEST_F(ShippedFixturesTest, EachRoomAndOrderReadsAlikeEverywhereAndLivesInOneChannel) {
    std::map<std::string, std::set<std::string>> roomsRead;  // roomId -> each way a list shows it
    std::function<void(const Json&)> walk = [&](const Json& value) {
        if (value.is_array() || value.is_object()) {
            for (const Json& member : value) walk(member);
        }
        if (value.is_object() && value.contains("groupId") && value.contains("viewerCount")) {
            roomsRead[value.value("roomId", "")].insert(value.value("name", "") + " " + value.value("userId", "") + " " +
                                                        value.value("groupId", "") + " " +
                                                        std::to_string(value.value("viewerCount", -1)));
        }
    };
    for (const auto& fixture : set.fixtures()) {
        for (const auto& variant : fixture.variants) {
            Json reply;
            if (foundation::parseJson(variant.body, reply)) walk(reply);
        }
    }
    EXPECT_GE(roomsRead.size(), 5u);
    for (const auto& [room, readings] : roomsRead) EXPECT_EQ(readings.size(), 1u) << room << ": " << joined({readings.begin(), readings.end()});
    std::map<std::string, std::int64_t> viewers;
    for (const auto& [group, count] : set.roomViewers()) viewers[group] = count;
    EXPECT_EQ(viewers.at("room-30001"), 1532);

    std::set<std::string> channels;
    const Fixture* list = set.find("/open/homeChannels");
    ASSERT_NE(list, nullptr);
    for (const Json& channel : listOf(list->defaultVariant()).records) channels.insert(channel.value("channelName", ""));
    std::map<std::string, int> pagesOfRoom;
    const Fixture* pages = set.find("/open/getChannelLive");
    ASSERT_NE(pages, nullptr);
    for (const auto& variant : pages->variants) {
        for (const Json& room : listOf(variant).records) ++pagesOfRoom[room.value("roomId", "")];
    }
    for (const auto& [room, count] : pagesOfRoom) EXPECT_EQ(count, 1) << "room " << room << " is on " << count << " channel pages";
    EXPECT_EQ(pagesOfRoom.size(), channels.size() + 1) << "every channel has a room, music two";
    for (const char* path : {"/open/getWantTaskList", "/open/getHottestTasks"}) {
        const Fixture* orders = set.find(path);
        ASSERT_NE(orders, nullptr) << path;
        for (const auto& variant : orders->variants) {
            for (const Json& order : listOf(variant).records) {
                EXPECT_EQ(channels.count(order.value("channelName", "")), 1u) << path << " " << order.value("taskId", "");
            }
        }
    }
}

// The demo account's figures read alike on every screen that shows them: its record (the Mine
// tab), the wallet home, the cash account, the received gifts and the follow lists; and the
// store sells ten Q码 a yuan, as every product's title says.
TEST_F(ShippedFixturesTest, TheDemoAccountsFiguresAgreeAcrossItsScreens) {
    auto data = [&](const char* path, const char* variant = nullptr) { return dataOf(path, variant); };
    auto rows = [&](const char* variant) {
        return data("/confined/getFollowList", variant)["dataList"].size();
    };
    const Json record = data("/confined/getUserData", "demo");
    const Json wallet = data("/confined/getMyWalletInfo");
    const Json cash = data("/confined/getCashAccAmts");
    EXPECT_EQ(record["cashAccountCount"], wallet["cashAmt"]);
    EXPECT_EQ(record["cashAccountCount"], cash["totalAmt"]);
    EXPECT_EQ(record["quenvoxcurrencyCount"], wallet["quenvoxAmt"]);
    // What may be withdrawn in all is at least what may be withdrawn today, and at most the balance.
    EXPECT_LE(std::stod(cash["todayAmt"].get<std::string>()), std::stod(cash["totalFoz"].get<std::string>()));
    EXPECT_LE(std::stod(cash["totalFoz"].get<std::string>()), std::stod(cash["totalAmt"].get<std::string>()));
    long gifts = 0;
    const Json received = data("/confined/getRevGiftList");
    for (const Json& gift : received["dataList"]) gifts += gift["giftCount"].get<long>();
    EXPECT_EQ(wallet["giftCount"], std::to_string(gifts));
    EXPECT_EQ(record["followerCount"], rows("fans"));
    EXPECT_EQ(record["followingCount"], rows("followed"));

    for (const Json& product : storeProducts()) {
        const std::string title = product["title"];
        EXPECT_EQ(title, std::to_string(std::stoi(product["price"].get<std::string>()) * 10) + "Q码Quenvox值")
            << product["identifier"];
    }
}

// A user is one person on every screen: wherever a reply shows a user id, it shows the same
// name, level, signature, gender and fan count (a user record's and a rank list's); whether
// the demo account follows the user is what its follow list says (the user records, the fans
// list's buttons, the rank lists); and a user whose room a room list shows on air (the hot
// list, a channel page, a search) reads live in the follow lists, with that room's viewers, and
// is in the list of those live now when the demo account follows the user.
TEST_F(ShippedFixturesTest, AUserReadsAlikeInEveryReply) {
    struct Seen {
        std::string value;
        std::string where;
    };
    std::map<std::string, Seen> first;  // "userId key" -> the first value seen, and where
    std::set<std::string> followed;
    std::vector<std::pair<std::string, std::string>> flags;  // "userId", where it says followed
    std::vector<std::pair<std::string, std::string>> unflagged;
    std::map<std::string, Seen> onAir;  // "userId" -> its room's viewers, and where it is on air
    const std::function<void(const Json&, const std::string&)> walk = [&](const Json& value, const std::string& where) {
        if (value.is_array()) {
            for (const Json& item : value) walk(item, where);
            return;
        }
        if (!value.is_object()) return;
        // An order names the user who sent it ("sendUserId", "sname") and the host who took it
        // ("personId", "pname").
        for (const auto& [idKey, nameKey] : {std::pair{"sendUserId", "sname"}, std::pair{"personId", "pname"}}) {
            const auto person = foundation::jsonText(value, idKey);
            const auto name = foundation::jsonText(value, nameKey);
            if (!person || !name) continue;
            const auto [seen, added] = first.emplace(*person + " name", Seen{*name, where});
            EXPECT_EQ(*name, seen->second.value) << "user " << *person << ": the name (" << nameKey << ") in " << where
                                                 << " is not the one in " << seen->second.where;
        }
        const auto userId = foundation::jsonText(value, "userId");
        // A sign-in reply names its account, not a user shown.
        if (userId && !value.contains("ticket")) {
            for (const auto& [key, as] : std::vector<std::pair<const char*, const char*>>{
                     {"name", "name"}, {"level", "level"}, {"sigLine", "signature"}, {"signLine", "signature"},
                     {"gender", "gender"}, {"followerCount", "fan count"}, {"followerCnt", "fan count"}}) {
                const auto text = foundation::jsonText(value, key);
                if (!text) continue;
                const auto [seen, added] = first.emplace(*userId + " " + as, Seen{*text, where});
                EXPECT_EQ(*text, seen->second.value)
                    << "user " << *userId << ": the " << as << " in " << where << " is not the one in "
                    << seen->second.where;
            }
            if (auto flag = foundation::jsonBool(value, "isFollowed")) {
                (*flag ? flags : unflagged).emplace_back(*userId, where);
            }
            // A host's search entry names its room also while it is off the air ("living" false).
            if (value.contains("roomId") && foundation::jsonBool(value, "living").value_or(true)) {
                onAir.emplace(*userId, Seen{foundation::jsonText(value, "viewerCount").value_or("0"), where});
            }
        }
        for (auto it = value.begin(); it != value.end(); ++it) walk(it.value(), where);
    };
    for (const auto& fixture : set.fixtures()) {
        for (const auto& variant : fixture.variants) {
            Json reply;
            ASSERT_TRUE(foundation::parseJsonObject(variant.body, reply)) << fixture.file;
            walk(reply, fixture.file + " (" + variant.name + ")");
        }
    }
    EXPECT_GT(first.size(), 40u);

    const Fixture* lists = set.find("/confined/getFollowList");
    ASSERT_NE(lists, nullptr);
    Json follows;
    ASSERT_TRUE(foundation::parseJsonObject(lists->defaultVariant().body, follows));
    for (const Json& entry : follows["data"]["dataList"]) followed.insert(entry["userId"].get<std::string>());
    for (const auto& [userId, where] : flags) {
        EXPECT_TRUE(followed.count(userId)) << where << " says user " << userId << " is followed; the follow list has no such user";
    }
    for (const auto& [userId, where] : unflagged) {
        EXPECT_FALSE(followed.count(userId)) << where << " says user " << userId << " is not followed; the follow list has it";
    }

    EXPECT_GE(onAir.size(), 5u);
    for (const auto& variant : lists->variants) {
        const std::string where = lists->file + " (" + variant.name + ")";
        std::set<std::string> listed;
        for (const Json& entry : listOf(variant).records) {
            const std::string userId = entry.value("userId", "");
            listed.insert(userId);
            const auto room = onAir.find(userId);
            if (room == onAir.end()) continue;
            const std::string user = userId + " (" + entry.value("name", "") + ")";
            EXPECT_EQ(foundation::jsonText(entry, "live").value_or("absent"), std::string("1"))
                << "user " << user << " is on air in " << room->second.where << "; " << where << " reads it not live";
            EXPECT_EQ(foundation::jsonText(entry, "viewerCount"), room->second.value)
                << "user " << user << ": the viewers in " << where << " are not those in " << room->second.where;
        }
        const bool liveNow = std::any_of(variant.when.begin(), variant.when.end(), [](const auto& condition) {
            return condition.key == "live" && condition.value == "true";
        });
        if (!liveNow) continue;
        for (const auto& [userId, room] : onAir) {
            EXPECT_TRUE(!followed.count(userId) || listed.count(userId))
                << "user " << userId << " is followed and on air in " << room.where << "; " << where
                << ", the follows live now, leaves it out";
        }
    }
}

// A purchase credits what its product's row promises: the Q码 of the store's title and the bonus
// the recharge screens show ("赠送10Q码"), the others their Q码 alone. The server's credit
// (fixtures::WalletBook) is what the balance, the Q码 account and the recharge record read.
TEST_F(ShippedFixturesTest, APurchaseCreditsItsProductsQMoneyAndBonus) {
    const auto credits = promisedCredits();
    std::set<std::string> sold;
    for (const auto& [product, credit] : credits) sold.insert(product);
    EXPECT_EQ(sold, wallet::RechargeProducts::identifiers()) << "the store sells what the app asks for";
    for (const auto& [product, credit] : credits) {
        EXPECT_EQ(fixtures::WalletBook::qMoneyOf(product), credit) << product;
    }
    EXPECT_EQ(credits.at("QVP_980"), 990);
    EXPECT_EQ(credits.at("QVP_61"), 60);
    EXPECT_EQ(fixtures::WalletBook::qMoneyOf("QVP_999"), 0) << "a product the store does not sell";
}

// Whether an account is told when a user starts a live is what its reminder list says: every
// user record it is served ("isRemained", the switch on the user's page) says on for a user the
// list holds, off for any other, itself included. A record that names no account is served to
// every one; it is checked against the demo account's list.
TEST_F(ShippedFixturesTest, AUsersReminderIsWhatTheReminderListSays) {
    const Fixture* list = set.find("/confined/getMyLiveStartNotice");
    ASSERT_NE(list, nullptr);
    const auto remindersOf = [&](const std::string& account) {
        std::set<std::string> users;
        for (int page = 1; page <= 20; ++page) {
            const ListReply rows = listOf(list->choose(Json{{"p", page}, {"@account", account}}.dump()));
            for (const Json& row : rows.records) users.insert(row.value("userId", ""));
            if (!rows.hasNextPage) break;
        }
        return users;
    };
    int on = 0;
    int off = 0;
    for (const char* path : {"/confined/getUserData", "/confined/getSimpleUserData"}) {
        const Fixture* records = set.find(path);
        ASSERT_NE(records, nullptr) << path;
        for (const auto& variant : records->variants) {
            Json reply;
            ASSERT_TRUE(foundation::parseJsonObject(variant.body, reply)) << records->file;
            const Json& record = foundation::jsonMember(reply, "data");
            const auto flag = foundation::jsonBool(record, "isRemained");
            if (!flag) continue;
            std::string account = "10001";
            for (const auto& condition : variant.when) {
                if (condition.key == "@account") account = condition.value;
            }
            const std::string user = record.value("userId", "");
            EXPECT_EQ(*flag, remindersOf(account).count(user) == 1)
                << records->file << " (" << variant.name << ") says account " << account << " is "
                << (*flag ? "" : "not ") << "reminded of user " << user << "; its reminder list says otherwise";
            ++(*flag ? on : off);
        }
    }
    EXPECT_GT(on, 0);
    EXPECT_GT(off, 0);
}

// The demo account's records list what its money bought: a recharge as the Q码 a product of the
// store credits (the amount its title names and its bonus), a gift at the price the gift panel
// shows for it, times the count.
TEST_F(ShippedFixturesTest, TheRecordsListPurchasesInQMoneyAndGiftsAtTheirPanelPrice) {
    std::set<double> qMoney;
    for (const auto& [product, credit] : promisedCredits()) qMoney.insert(static_cast<double>(credit));
    int recharges = 0;
    for (const char* page : {"firstPage", "secondPage"}) {
        const Json list = dataOf("/confined/chargeDetail", page)["dataList"];
        for (const Json& record : list) {
            EXPECT_EQ(qMoney.count(record["amount"].get<double>()), 1u) << record.dump();
            ++recharges;
        }
    }
    EXPECT_GT(recharges, 20);

    std::map<std::string, double> prices;  // by picture, as the records name the gift
    const Json panel = dataOf("/confined/proGifts")["dataList"];
    for (const Json& gift : panel) {
        std::string url = gift["iconUrl"];
        prices[url.substr(url.find("/images/"))] = std::stod(gift["amt"].get<std::string>());
    }
    int gifts = 0;
    const Json spending = dataOf("/confined/getMyConsumeRecord")["dataList"];
    for (const Json& record : spending) {
        if (record["typeId"] != 0) continue;
        ASSERT_EQ(prices.count(record["giftUrl"]), 1u) << record.dump();
        EXPECT_EQ(record["amt"].get<double>(), prices[record["giftUrl"]] * std::stod(record["giftCount"].get<std::string>()))
            << record.dump();
        ++gifts;
    }
    EXPECT_GE(gifts, 3);
}

// The messages and pushes the demos deliver (scripts/demo/*.json), by file name.
std::vector<std::pair<std::string, Json>> demoMessageFiles() {
    const std::string demo = QV_SOURCE_DIR "/scripts/demo/";
    std::vector<std::pair<std::string, Json>> files;
    for (const std::string& name : foundation::FileUtil::subpaths(demo)) {
        if (name.size() < 5 || name.compare(name.size() - 5, 5, ".json") != 0) continue;
        const auto text = foundation::FileUtil::readFile(demo + name);
        Json json;
        EXPECT_TRUE(text && foundation::parseJson(*text, json)) << name;
        files.emplace_back(name, std::move(json));
    }
    return files;
}

// The messages and pushes the demos deliver (scripts/demo/*.json) show shipped pictures, and
// a gift notice shows a gift's picture, not a person or a landscape.
TEST(DemoMessagesTest, PointAtShippedPicturesAndGiftsAtGiftPictures) {
    const std::string images = QV_SOURCE_DIR "/resources/fixtures/";
    const std::string prefix = "{server}/images/";
    int gifts = 0;
    std::function<void(const Json&, const std::string&)> walk = [&](const Json& json, const std::string& file) {
        if (json.is_object()) {
            for (const auto& [key, value] : json.items()) {
                if (value.is_string()) {
                    const std::string text = value;
                    if (text.rfind(prefix, 0) == 0) {
                        EXPECT_TRUE(foundation::FileUtil::isRegularFile(images + text.substr(prefix.size())))
                            << file << ": " << key << " points at a missing image " << text;
                    }
                    if (key == "giftUrl") {
                        EXPECT_EQ(text.rfind(prefix + "gift-", 0), 0u) << file << ": a gift shows " << text;
                        ++gifts;
                    }
                }
                walk(value, file);
            }
        } else if (json.is_array()) {
            for (const Json& item : json) walk(item, file);
        }
    };
    for (const auto& [name, json] : demoMessageFiles()) walk(json, name);
    EXPECT_GT(gifts, 0);
}

// A person reads alike in the room's lines and in its gift notices: a gift notice carries its
// sender's level, as a chat line does (the gift line shows it, "Lv.12"), and a sender has one
// name, level and avatar in every line and notice of the demos; a user the fixtures know has
// the name (and the level, where they give one) the fixtures give it.
TEST(DemoMessagesTest, AGiftNoticeCarriesItsSendersLevelAndASenderReadsAlikeEverywhere) {
    std::map<std::string, std::string> known;  // "userId key" -> the fixtures' value
    const auto fixtures = FixtureSet::load(FixtureSet::shippedDir());
    ASSERT_TRUE(fixtures);
    const std::function<void(const Json&)> collect = [&](const Json& value) {
        if (value.is_object() && !value.contains("ticket")) {
            if (const auto userId = foundation::jsonText(value, "userId")) {
                for (const char* key : {"name", "level"}) {
                    if (const auto text = foundation::jsonText(value, key)) known.emplace(*userId + " " + key, *text);
                }
            }
        }
        if (value.is_object() || value.is_array()) {
            for (const Json& member : value) collect(member);
        }
    };
    for (const auto& fixture : fixtures->fixtures()) {
        for (const auto& variant : fixture.variants) {
            Json reply;
            if (foundation::parseJsonObject(variant.body, reply)) collect(reply);
        }
    }

    std::map<std::string, std::pair<std::string, std::string>> seen;  // "userId key" -> value, where
    int notices = 0;
    int lines = 0;
    for (const auto& [file, messages] : demoMessageFiles()) {
        for (const Json& message : messages.is_array() ? messages : Json::array()) {
            const Json& text = foundation::jsonMember(message, "text");
            const bool notice = foundation::jsonText(text, "mType") == "6";
            const bool line = text.is_object() && text.contains("type") && text.contains("userId");
            if (!notice && !line) continue;
            const Json& person = notice ? foundation::jsonMember(text, "content") : text;
            const std::string userId = foundation::jsonText(person, "userId").value_or("?");
            const std::string where = file + " (" + (notice ? "gift notice" : "line") + " of " + userId + ")";
            ++(notice ? notices : lines);
            EXPECT_TRUE(foundation::jsonMember(person, "level").is_number_integer()) << where << " carries no level";
            for (const char* key : {"name", "level", "avatar"}) {
                const std::string value = foundation::jsonText(person, key).value_or("");
                const auto [first, added] = seen.emplace(userId + " " + key, std::make_pair(value, where));
                EXPECT_EQ(value, first->second.first) << where << ": the " << key << " is not the one in " << first->second.second;
                const auto fixture = known.find(userId + " " + key);
                if (fixture != known.end()) {
                    EXPECT_EQ(value, fixture->second) << where << ": the fixtures give user " << userId << " the " << key << " "
                                                      << fixture->second;
                }
            }
        }
    }
    EXPECT_GE(notices, 3);
    EXPECT_GE(lines, 3);
}

// Screens list the operations they call in tests/fixtures/screens.json; each must be an
// operation of the catalogue with a default fixture, so a built screen can be tried against
// the fixture process.
TEST_F(ShippedFixturesTest, EveryOperationARegisteredScreenCallsHasAFixture) {
    const auto text = foundation::FileUtil::readFile(FixtureSet::shippedDir() + "/screens.json");
    ASSERT_TRUE(text);
    Json json;
    ASSERT_TRUE(foundation::parseJsonObject(*text, json)) << "screens.json is not a JSON object";
    const Json& screens = foundation::jsonMember(json, "screens");
    ASSERT_TRUE(screens.is_object()) << "screens.json needs a \"screens\" object";
    const auto& catalogue = fixtures::apiCataloguePaths();
    for (const auto& [screen, operations] : screens.items()) {
        ASSERT_TRUE(operations.is_array()) << screen << ": a list of operation paths";
        for (const Json& operation : operations) {
            ASSERT_TRUE(operation.is_string()) << screen;
            const std::string path = operation.get<std::string>();
            EXPECT_TRUE(std::binary_search(catalogue.begin(), catalogue.end(), path))
                << screen << " calls " << path << ", which is not an operation of the catalogue";
            EXPECT_NE(set.find(path), nullptr) << screen << " calls " << path << ", which has no fixture";
        }
    }
}

// --- the format and the loader, on fixtures of the test's own ---

class FixtureFormatTest : public ::testing::Test {
protected:
    qvtest::TempDir dir{"quenvox-fixture-format"};
};

TEST_F(FixtureFormatTest, AFileOutsideTheFormatIsRefusedNamingItAndTheFault) {
    const std::string ok = R"({"success":true})";
    struct Case {
        const char* name;
        std::string text;
        const char* fault;
    };
    const std::vector<Case> cases = {
        {"not JSON", "{\"default\": ", "not a JSON object"},
        {"no default", R"({"variants":{"a":{"reply":)" + ok + "}}}", "\"default\""},
        {"unknown default", R"({"default":"b","variants":{"a":{"reply":)" + ok + "}}}", "\"b\" does not exist"},
        {"no variants", R"({"default":"a","variants":{}})", "\"variants\""},
        {"reply without success", R"({"default":"a","variants":{"a":{"reply":{"data":1}}}})", "boolean \"success\""},
        {"bad status", R"({"default":"a","variants":{"a":{"status":99,"reply":)" + ok + "}}}", "\"status\""},
        {"list in when", R"({"default":"a","variants":{"a":{"when":{"k":[1]},"reply":)" + ok + "}}}", "\"when\" of \"k\""},
        {"ticket without account", R"({"default":"a","variants":{"a":{"reply":{"success":true,"t":"{ticket}"}}}})",
         "{ticket} without an \"account\""},
        {"serve names an unknown variant",
         R"({"default":"a","serve":["a","x"],"variants":{"a":{"reply":)" + ok + "}}}", "unknown variant \"x\""},
        {"serve without the default",
         R"({"default":"a","serve":["b"],"variants":{"a":{"reply":)" + ok + R"(},"b":{"reply":)" + ok + "}}}",
         "include the default"},
        {"list not a flag", R"({"list":"yes","default":"a","variants":{"a":{"reply":)" + ok + "}}}",
         "\"list\" must be true or false"},
        {"both page and list",
         R"({"page":true,"list":true,"default":"a","variants":{"a":{"reply":)" + ok + "}}}",
         "exclude each other"},
        {"conditional last variant", R"({"default":"a","variants":{"a":{"when":{"k":"1"},"reply":)" + ok + "}}}",
         "must have no \"when\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.write("open/thing.json", c.text);
        std::string error;
        EXPECT_FALSE(FixtureSet::load(dir.path(), &error));
        EXPECT_NE(error.find(file), std::string::npos) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}

TEST_F(FixtureFormatTest, PathsComeFromTheFoldersAndTopLevelFilesAreNotOperations) {
    dir.write("open/a.json", R"({"default":"x","variants":{"x":{"reply":{"success":true}}}})");
    dir.write("confined/deep/b.json", R"({"default":"x","variants":{"x":{"reply":{"success":true}}}})");
    dir.write("open/notes.txt", "not a fixture");
    dir.write("screens.json", R"({"screens":{}})");
    std::string error;
    const auto set = FixtureSet::load(dir.path(), &error);
    ASSERT_TRUE(set) << error;
    std::vector<std::string> paths;
    for (const auto& fixture : set->fixtures()) paths.push_back(fixture.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/confined/deep/b", "/open/a"}));
}

TEST_F(FixtureFormatTest, TheFirstVariantToServeWhoseConditionsHoldAnswers) {
    dir.write("open/code.json", R"({
      "default": "sent",
      "serve": ["accepted", "wrongCode", "noPhone", "sent"],
      "variants": {
        "accepted": {"when": {"code": "1234", "type": 2}, "reply": {"success": true}},
        "wrongCode": {"when": {"code": "*"}, "reply": {"success": false}},
        "noPhone": {"when": {"phone": null}, "reply": {"success": false}},
        "sent": {"reply": {"success": true}}
      }})");
    std::string error;
    const auto set = FixtureSet::load(dir.path(), &error);
    ASSERT_TRUE(set) << error;
    const Fixture& fixture = *set->find("/open/code");
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"({"phone":"1","code":"1234","type":2})", "accepted"},
        {R"({"phone":"1","code":1234,"type":"2"})", "accepted"},  // compared as the app coerces
        {R"({"phone":"1","code":"1234","type":4})", "wrongCode"},
        {R"({"phone":"1","code":"","type":2})", "wrongCode"},     // present, if empty
        {R"({"phone":"1","code":{"a":1}})", "wrongCode"},
        {R"({"code":null})", "noPhone"},                          // null counts as absent
        {"not json", "noPhone"},
        {R"({"phone":"1"})", "sent"},
    };
    for (const auto& [body, expected] : cases) {
        EXPECT_EQ(fixture.choose(body).name, expected) << body;
    }
}

// The check that every shipped default reply goes through: it must tell a record whose keys
// differ from the model's, whatever shape `data` is declared to have.
TEST_F(FixtureFormatTest, TheModelCheckFindsRecordsThatLeaveFieldsAtTheirDefault) {
    const std::string viewer = R"({"userId":"1","avatar":"a.png"})";
    const std::string misspelt = R"({"userId":"2","avatarUrl":"b.png"})";
    struct Case {
        const char* name;
        std::string declared;  // "model" and its companions
        std::string data;
        const char* fault;  // "" for none
    };
    const std::vector<Case> cases = {
        {"one record", "", viewer, ""},
        {"one record, misspelt key", "", misspelt, "avatar is left at its default"},
        {"a list", R"("list":true,)", R"({"dataList":[)" + viewer + "]}", ""},
        {"a list whose page flag is not read", R"("list":true,)",
         R"({"dataList":[)" + viewer + R"(],"hasNextPage":false})", ""},
        {"a list, second record misspelt", R"("list":true,)",
         R"({"dataList":[)" + viewer + "," + misspelt + "]}", "avatar is left at its default"},
        {"a list, allowed to leave it", R"("list":true,"mayBeDefault":["avatar"],)",
         R"({"dataList":[)" + viewer + "," + misspelt + "]}", ""},
        {"a list without records", R"("list":true,)", R"({"dataList":[]})",
         "records in \"dataList\""},
        {"one record declared a list", R"("list":true,)", viewer, "records in \"dataList\""},
        {"a page", R"("page":true,)", R"({"dataList":[)" + viewer + R"(],"hasNextPage":true})", ""},
        {"a page without its flag", R"("page":true,)", R"({"dataList":[)" + viewer + "]}",
         "boolean \"hasNextPage\""},
        {"allowance the model lacks", R"("mayBeDefault":["level"],)", viewer,
         "names level, which live::UserAvatarModel lacks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("confined/channelUsers.json",
                  R"({"model":"live::UserAvatarModel",)" + c.declared +
                      R"("default":"a","variants":{"a":{"reply":{"success":true,"data":)" + c.data +
                      "}}}}");
        std::string error;
        const auto set = FixtureSet::load(dir.path(), &error);
        ASSERT_TRUE(set) << error;
        const std::string faults = joined(modelFaults(set->fixtures().front()));
        if (*c.fault == '\0') {
            EXPECT_EQ(faults, "");
        } else {
            EXPECT_NE(faults.find(c.fault), std::string::npos) << faults;
        }
    }
}

TEST(FixturePlaceholdersTest, ValuesAreReplacedAsJsonTextAndOtherBracesStay) {
    const qvtest::FixturePlaceholders values{"http://h:1", "rtmp://m:2/live", "a\"b\\c"};
    EXPECT_EQ(qvtest::expandPlaceholders(
                  R"({"u":"{server}/images/x.png","r":"{media}/room1","t":"{ticket}","o":"{other}{"})", values),
              R"({"u":"http://h:1/images/x.png","r":"rtmp://m:2/live/room1","t":"a\"b\\c","o":"{other}{"})");
}

TEST_F(FixtureFormatTest, RoomViewersAreEachListedGroupsViewerCount) {
    dir.write("open/rooms.json", R"({"default":"a","variants":{
        "a":{"reply":{"success":true,"data":{"dataList":[{"roomId":"2","groupId":"room-2","viewerCount":7},
                                                        {"roomId":1,"groupId":"room-1","viewerCount":"12"},
                                                        {"roomId":"3","groupId":"room-3"},{"roomId":"5","viewerCount":5}]}}}}})");
    dir.write("open/more.json", R"({"default":"a","variants":{
        "a":{"reply":{"success":true,"data":{"room":{"groupId":"room-2","viewerCount":9},
                                             "other":{"roomId":"0","groupId":"room-0","viewerCount":0}}}}}})");
    std::string error;
    const auto set = FixtureSet::load(dir.path(), &error);
    ASSERT_TRUE(set) << error;
    using Viewers = std::vector<std::pair<std::string, std::int64_t>>;
    EXPECT_EQ(set->roomViewers(), (Viewers{{"room-0", 0}, {"room-1", 12}, {"room-2", 9}}));
    // By room, from the records that name theirs: room 2's other record names none.
    EXPECT_EQ(set->roomViewersByRoom(), (Viewers{{"0", 0}, {"1", 12}, {"2", 7}}));
}

TEST_F(FixtureFormatTest, StreamNamesAreWhatRoomsPlayAfterTheMediaAddress) {
    dir.write("open/rooms.json", R"({"default":"a","variants":{
        "a":{"reply":{"success":true,"data":["{media}/room2","{media}/room1","{media}/room2"]}},
        "b":{"reply":{"success":true,"data":"{media}/late-night.show"}}}})");
    std::string error;
    const auto set = FixtureSet::load(dir.path(), &error);
    ASSERT_TRUE(set) << error;
    EXPECT_EQ(set->streamNames(), (std::vector<std::string>{"late-night.show", "room1", "room2"}));
}

}  // namespace
