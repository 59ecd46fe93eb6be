/*
 * Tests the web client's profile operations against a fixture server. A table of rows gives, for
 * each operation, its path, the exact body a representative call sends, the `data` a reply carries
 * and the text the success block should record; the runner fixture answers each row with reply
 * variants. Separate tests cover list replies whose blocks also receive the envelope's `success`
 * and `msg`, how follow-list entries are mapped, guest calls, and the profile edit. An accepted
 * edit fetches the signed-in user's record again before it reports success, and that fetch decides
 * what the session store keeps. SetUp caches user "10086", which is why "10086" appears as
 * personId and targetUserId.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "api/CatalogueRunner.h"
#include "api/NotificationNames.h"
#include "api/QVAPPSingleton.h"
#include "foundation/NotificationCenter.h"
#include "models/browse/HostInfo.h"
#include "models/profile/ChangeLiveStartStatusRequestModel.h"
#include "models/profile/ChangeToUserFocusStatusRequestModel.h"
#include "models/profile/CurrentTagsRequestModel.h"
#include "models/profile/EditUserInfoRequestModel.h"
#include "models/profile/FeedBackOptionModel.h"
#include "models/profile/FocusUser.h"
#include "models/profile/FollowListRequestModel.h"
#include "models/profile/InviteBannerModel.h"
#include "models/profile/InviteInfoModel.h"
#include "models/profile/NoticeUser.h"
#include "models/profile/SubmitFeedbackRequestModel.h"
#include "models/profile/SystemTagResponseModel.h"
#include "models/shell/TagModel.h"
#include "models/shell/UserBase.h"
#include "models/shell/UserBaseInfo.h"
#include "models/shell/UserInfo.h"
#include "models/shell/UserMainPageData.h"

namespace {

using api::Task;
using api::WebClient;
using Reply = qvtest::FixtureServer::Reply;
using foundation::OrderedJson;

// Every field of each reply model, in declaration order, as the mapper writes it back.
const std::string kMainPage =
    R"({"charm":"5","levelInfo":{},"honour":"h","account":"acc","nickName":"N","gender":1,)"
    R"("tags":[{"tagId":"t1"}],"area":"A","age":20,"constellation":"C","hobby":"H",)"
    R"("signLine":"S","publishScore":4.5,"receivingScore":3.5})";
// The key here is `sigLine`, while kMainPage uses `signLine`. The rows compare the mapped text
// verbatim, so each spelling must match its own model's field name.
const std::string kBaseInfo =
    R"({"userId":"u3","sigLine":"s","gender":1,"name":"C","avatar":"c.png","level":2,)"
    R"("location":"L","uno":"9","txIdentifier":"tx","followingCount":1,"followerCount":2,)"
    R"("isFollowed":true,"text":"t","type":2})";
// `viewerCount` is text here. The follow-list test further down shows that a numeric count in a
// reply also comes back as text.
const std::string kFocusUser =
    R"({"userId":"u1","avatar":"a.png","coverUrl":"c.png","viewerCount":"12","name":"Ann",)"
    R"("signLine":"hi","gender":1,"levelInfo":{},"focusStatus":2,"live":"1","location":"SH",)"
    R"("level":3,"isFollowed":true,"canSelect":true})";
const std::string kNoticeUser = R"({"userId":"u2","name":"Bo","avatar":"b.png"})";
// Reused as the element of the system-tag, set-tag and hottest-tag rows, and equal to what
// sampleTag maps to, so all those expectations share one exact text.
const std::string kProfileTag = R"({"tagId":"t1","tagName":"开朗","tagIndex":1})";
// Built by concatenation so that the nested tag text stays byte-for-byte identical to kProfileTag.
const std::string kSystemTags = R"({"tagCategoryName":"性格","tagList":[)" + kProfileTag + "]}";
const std::string kOption = R"({"optionId":"o1","optionDescription":"卡顿"})";
const std::string kProfileHost =
    R"({"name":"H","avatar":"h.png","userId":"h1","title":"T","coverUrl":"c.png","roomId":"r1",)"
    R"("location":"BJ","living":true,"secret":true,"viewerCount":9})";
const std::string kProfileBanner = R"({"bannerImageUrl":"i.png","redirectUrl":"http://x"})";
const std::string kInvite = R"({"barcodeImageUrl":"q.png","extendCode":"E1"})";

// Builds the tag whose mapped JSON equals kProfileTag. The setMyTags row can then expect the body
// `{"tagArray":[` + kProfileTag + `]}`.
shell::TagModel sampleTag() {
    shell::TagModel tag;
    tag.tagId = "t1";
    tag.tagName = "开朗";
    tag.tagIndex = 1;
    return tag;
}

class ProfileCatalogueTest : public CatalogueRunner {
protected:
    // The base setup runs first. Caching the id and ticket afterwards makes every test start
    // signed in as "10086" unless it logs out itself.
    void SetUp() override {
        CatalogueRunner::SetUp();
        shell::QVAPPSingleton::instance().cacheUserIDAndTicket("10086", "tk");
    }

    // The record the profile edit's refresh fetches.
    static std::string userData(const std::string& name) {
        // Carries a userId, so the profile edit's refresh counts as a usable record. The edit
        // tests show that a record without a user id leaves the store unchanged.
        return R"({"success":true,"data":{"userId":"10086","name":")" + name + R"("}})";
    }
    // Yields nullopt when no login record is stored, otherwise that record's name. Tests compare
    // it before and after the edit's refresh.
    static std::optional<std::string> storedName() {
        const auto& info = shell::QVAPPSingleton::instance().currentLoginUserInfo();
        return info ? info->name : std::nullopt;
    }
};

TEST_F(ProfileCatalogueTest, EveryOperationFollowsItsRow) {
    // Each accepted variant of the profile-edit row starts a refresh fetch of the own record, and
    // this standing reply answers it.
    server.reply(serverPath("/confined/getUserData"), Reply::json(userData("新名字")));
    // Expected text for a page list: the task, the entries, then hasNextPage. For example,
    // listOf(kFocusUser) gives "task | [" + kFocusUser + "] | true".
    auto listOf = [](const std::string& element) { return "task | [" + element + "] | true"; };
    // Without `data` there are no entries and hasNextPage reads false.
    const std::string emptyList = "task | [] | false";

    const std::vector<Row> rows = {
        {.name = "own main page",
         .path = "/confined/getUserMainPageData",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 return c.getUserMainPageData(r.success(), r.failure());
             },
         .body = "{}",
         .rule = Rule::Always,
         .data = kMainPage,
         .accepted = "task | " + kMainPage,
         .withoutData = "task | nil"},
        {.name = "profile edit (every key, \"hoby\" as spelled)",
         .path = "/confined/editMyInfo",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // Every field is set so that the body shows all keys in the order the mapper
                 // writes them. `hoby` is the field's own name and is sent unchanged.
                 profile::EditUserInfoRequestModel m;
                 m.name = "n";
                 m.avatar = "a";
                 m.birth = "2000-01-01";
                 m.coverUrl = "c";
                 m.age = "25";
                 m.hoby = "h";
                 m.signLine = "s";
                 m.constellation = "co";
                 m.areaId = "1";
                 m.provId = "2";
                 m.cityName = "cn";
                 m.cityId = "3";
                 m.provName = "pn";
                 m.areaName = "an";
                 return c.editUserProfile(m, r.success(), r.failure());
             },
         .body = R"({"name":"n","avatar":"a","birth":"2000-01-01","coverUrl":"c","age":"25",)"
                 R"("hoby":"h","signLine":"s","constellation":"co","areaId":"1","provId":"2",)"
                 R"("cityName":"cn","cityId":"3","provName":"pn","areaName":"an"})",
         .accepted = "task | true",
         .withoutData = "task | true"},
        {.name = "another user's short record",
         .path = "/confined/getSimpleUserData",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 return c.getOtherUserBaseInfo("u3", r.success(), r.failure());
             },
         .body = R"({"targetId":"u3"})",
         .rule = Rule::Always,
         .data = kBaseInfo,
         .accepted = "task | " + kBaseInfo,
         .withoutData = "task | nil"},
        {.name = "follow",
         .path = "/confined/editFollowingStatus",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // An accepted reply yields the `status` from `data`, here 1. Without `data` the
                 // block gets 0.
                 profile::ChangeToUserFocusStatusRequestModel m;
                 m.targetId = "u3";
                 m.action = 1;
                 return c.changeToUserFocusStatus(m, r.success(), r.failure());
             },
         .body = R"({"targetId":"u3","action":1})",
         .data = R"({"status":1})",
         .accepted = "task | 1",
         .withoutData = "task | 0"},
        {.name = "live-start reminder switch",
         .path = "/confined/changeLiveStartStatus",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // A Rule::Flag row's block receives the task and whether the envelope said
                 // `success`, which is why the refused text is "task | false".
                 profile::ChangeLiveStartStatusRequestModel m;
                 m.targetUserId = "h1";
                 m.status = 1;
                 return c.changeLiveStartStatus(m, r.success(), r.failure());
             },
         .body = R"({"targetUserId":"h1","status":1})",
         .rule = Rule::Flag,
         .accepted = "task | true",
         .refused = "task | false"},
        {.name = "system tag catalogue",
         .path = "/confined/getSystemTags",
         .start = [](WebClient& c,
                     CatalogueRecorder& r) { return c.getSystemTags(r.success(), r.failure()); },
         .body = "{}",
         .data = R"({"dataList":[)" + kSystemTags + "]}",
         .accepted = "task | [" + kSystemTags + "]",
         .withoutData = "task | []"},
        {.name = "a user's tags: the list without the task",
         .path = "/confined/getSettedTags",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // The block of this call receives only the tag list and no task, so both expected
                 // texts start with "[".
                 shell::UserBase m;
                 m.ownerId = "u3";
                 return c.getSettedTags(m, r.success(), r.failure());
             },
         .body = R"({"ownerId":"u3"})",
         .data = R"({"dataList":[)" + kProfileTag + "]}",
         .accepted = "[" + kProfileTag + "]",
         .withoutData = "[]"},
        {.name = "set own tags: tags as objects",
         .path = "/confined/setMyTags",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // Tags are sent as full objects inside `tagArray`, not as ids.
                 profile::CurrentTagsRequestModel m;
                 m.tagArray = std::vector<shell::TagModel>{sampleTag()};
                 return c.setMyTags(m, r.success(), r.failure());
             },
         .body = R"({"tagArray":[)" + kProfileTag + "]}",
         .accepted = "called",
         .withoutData = "called"},
        {.name = "feedback",
         .path = "/confined/feedback",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 profile::SubmitFeedbackRequestModel m;
                 m.optionId = "o1";
                 m.content = "太卡";
                 return c.submitFeedback(m, r.success(), r.failure());
             },
         .body = R"({"optionId":"o1","content":"太卡"})",
         .rule = Rule::Flag,
         .accepted = "task | true",
         .refused = "task | false"},
        {.name = "followed hosts that are live",
         .path = "/confined/getLivingFocus",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // Page 1 is sent as `p`, with a fixed page size of 20.
                 return c.getLivingFocus(1, r.success(), r.failure());
             },
         .body = R"({"p":1,"size":20})",
         .rule = Rule::Always,
         .data = pageOf(kProfileHost),
         .accepted = listOf(kProfileHost),
         .withoutData = emptyList},
        {.name = "fans",
         .path = "/confined/getMyFans",
         .start = [](WebClient& c,
                     CatalogueRecorder& r) { return c.getMyFans(3, r.success(), r.failure()); },
         .body = R"({"p":3,"size":20})",
         .rule = Rule::Always,
         .data = pageOf(kFocusUser),
         .accepted = listOf(kFocusUser),
         .withoutData = emptyList},
        {.name = "character tags: the list as it came",
         .path = "/confined/getCharacterTags",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // The elements are passed on as they came, without being mapped to models, so
                 // `{"any":1}` and `"x"` both survive. Without `data` the block gets nil rather
                 // than an empty list.
                 return c.getCharacterTags(1, r.success(), r.failure());
             },
         .body = R"({"p":1,"size":20})",
         .data = R"({"dataList":[{"any":1},"x"],"hasNextPage":true})",
         .accepted = R"(task | [{"any":1},"x"])",
         .withoutData = "task | nil"},
        {.name = "hottest tags: `data` itself is the list",
         .path = "/confined/getHottestTags",
         .start = [](WebClient& c,
                     CatalogueRecorder& r) { return c.getHottestTags(r.success(), r.failure()); },
         .body = "{}",
         .rule = Rule::Always,
         .data = "[" + kProfileTag + "]",
         .accepted = "task | [" + kProfileTag + "]",
         .withoutData = "task | []"},
        {.name = "invitation banners: `data` itself is the list",
         .path = "/confined/getInviteBanner",
         .start = [](WebClient& c,
                     CatalogueRecorder& r) { return c.getInviteBanner(r.success(), r.failure()); },
         .body = "{}",
         .rule = Rule::Always,
         .data = "[" + kProfileBanner + "]",
         .accepted = "task | [" + kProfileBanner + "]",
         .withoutData = "task | []"},
        {.name = "invitation data",
         .path = "/confined/getInviteInfo",
         .start = [](WebClient& c,
                     CatalogueRecorder& r) { return c.getInviteInfo(r.success(), r.failure()); },
         .body = "{}",
         .rule = Rule::Always,
         .data = kInvite,
         .accepted = "task | " + kInvite,
         .withoutData = "task | nil"},
        {.name = "own tag from a request model: a refusal reaches the failure block",
         .path = "/confined/addMyTag",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // Only tagName is set, yet the body also carries `"tagIndex":0`, the default the
                 // mapper still writes. The block takes no arguments, hence "called".
                 shell::TagModel tag;
                 tag.tagName = "新";
                 return c.addMyTag(tag, r.success(), r.failure());
             },
         .body = R"({"tagName":"新","tagIndex":0})",
         .accepted = "called",
         .withoutData = "called"},
        {.name = "own tag from a dictionary",
         .path = "/confined/addMyTag",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // The dictionary overload sends the given keys as they are.
                 OrderedJson params;
                 params["tag"] = "x";
                 return c.addMyTag(params, r.success(), r.failure());
             },
         .body = R"({"tag":"x"})",
         .accepted = "called",
         .withoutData = "called"},
    };
    runRows(rows);
}

// The follow list, the reminders page and the feedback categories hand every reply to their
// success blocks, with the envelope's `success` and `msg` after what `data` held, so what the
// block receives differs by variant beyond what a row's fields can say: each row runs one
// variant at a time.
TEST_F(ProfileCatalogueTest, ReminderFollowAndCategoryRowsTellRefusalsFromEmptyLists) {
    // The request model's keys come first in the body, followed by the page keys `p` and `size`
    // that the client adds.
    const Row follows{.name = "follow list: the request's keys, then the page keys",
                      .path = "/confined/getFollowList",
                      .start =
                          [](WebClient& c, CatalogueRecorder& r) {
                              profile::FollowListRequestModel m;
                              m.type = "1";
                              m.live = "0";
                              m.personId = "u9";
                              return c.getMyFullFocus(2, m, r.success(), r.failure());
                          },
                      .body = R"({"type":"1","live":"0","personId":"u9","p":2,"size":20})",
                      .rule = Rule::Always,
                      .data = pageOf(kFocusUser)};
    // The client adds personId from the cached login id. The guest test below shows it is left out
    // once the user logs out.
    const Row reminders{.name = "own live-start reminders: the signed-in user as personId",
                        .path = "/confined/getMyLiveStartNotice",
                        .start =
                            [](WebClient& c, CatalogueRecorder& r) {
                                return c.getMyLiveStartNotice(1, r.success(), r.failure());
                            },
                        .body = R"({"p":1,"size":20,"personId":"10086"})",
                        .rule = Rule::Always,
                        .data = pageOf(kNoticeUser)};
    const Row categories{.name = "feedback categories",
                         .path = "/confined/getOpinion",
                         .start = [](WebClient& c,
                                     CatalogueRecorder& r) { return c.getOpinion(r.success(), r.failure()); },
                         .body = "{}",
                         .rule = Rule::Always,
                         .data = R"({"dataList":[)" + kOption + "]}"};
    struct Case {
        CatalogueRunner::Variant variant;
        std::string pages;       // entries | hasNextPage | success | msg, without the task
        std::string categories;  // task | entries | success | msg
    };
    // Fragments that close the entry list and give hasNextPage. The page text is assembled per row
    // inside the loop.
    const std::string page = "] | true";
    const std::string noPage = "] | false";
    const std::string list = "task | [" + kOption + "]";
    const std::string noList = "task | []";
    // Each case pairs a variant with the tail text of the page rows and the full text of the
    // categories row. The empty strings for HTTP 500 mean no success text is expected.
    const std::vector<Case> cases = {
        {{"accepted", Answer::Accepted, true, 0, "ok"}, page + " | true | ok", list + " | true | ok"},
        {{"accepted without data", Answer::Accepted, false}, noPage + " | true | nil", noList + " | true | nil"},
        {{"refused with data and msg", Answer::Refused, true, 7, "不行"},
         page + " | false | 不行", list + " | false | 不行"},
        {{"refused with msg only", Answer::Refused, false, 7, "不行"},
         noPage + " | false | 不行", noList + " | false | 不行"},
        {{"refused bare", Answer::Refused, false, 7}, noPage + " | false | nil", noList + " | false | nil"},
        // A failed request still reaches only the failure block.
        {{"HTTP 500", Answer::Http500, true, 3, "ok"}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant.name);
        // The row is taken by value, so the expected texts assigned below stay local to this
        // variant.
        for (Row row : {follows, reminders, categories}) {
            SCOPED_TRACE(row.name);
            // The entries a page reply brings: the row's element with `data`, none without.
            const std::string& element = row.path == follows.path ? kFocusUser : kNoticeUser;
            const bool withEntries = c.variant.withData;
            // For follows accepted with data this gives "task | [" + kFocusUser + "] | true | true
            // | ok". Without data it gives "task | [] | false | true | nil".
            const std::string pageText =
                c.pages.empty() ? "" : "task | [" + (withEntries ? element : "") + c.pages;
            const std::string& received = row.path == categories.path ? c.categories : pageText;
            // One variant runs at a time, so all three expected fields can hold the same text,
            // whichever one the runner checks.
            row.accepted = received;
            row.refusedWithData = received;
            row.withoutData = received;
            runRows({row}, {c.variant});
        }
    }
}

// Missing keys stay unset and are left out of the mapped text, while plain fields show their
// defaults (0 or false). A numeric viewerCount becomes "12" and "0". The tail "false | true | nil"
// is hasNextPage, success and the absent msg.
TEST_F(ProfileCatalogueTest, FollowListEntriesReadANumericViewerCountAsTextAndLeaveMissingKeysUnset) {
    const Row row{.name = "follow list entries",
                  .path = "/confined/getFollowList",
                  .start =
                      [](WebClient& c, CatalogueRecorder& r) {
                          profile::FollowListRequestModel m;
                          m.type = "0";
                          m.live = "true";
                          m.personId = "10086";
                          return c.getMyFullFocus(1, m, r.success(), r.failure());
                      },
                  .body = R"({"type":"0","live":"true","personId":"10086","p":1,"size":20})",
                  .rule = Rule::Always,
                  .data = R"({"dataList":[{"userId":"u1","viewerCount":12},{"name":"Bo","viewerCount":0}],)"
                          R"("hasNextPage":false})",
                  .accepted = R"(task | [{"userId":"u1","viewerCount":"12","gender":0,"focusStatus":0,"level":0,)"
                              R"("isFollowed":false,"canSelect":false},{"viewerCount":"0","name":"Bo","gender":0,)"
                              R"("focusStatus":0,"level":0,"isFollowed":false,"canSelect":false}] | false | true | nil)"};
    runRows({row}, {{"accepted", Answer::Accepted, true, 0}});
}

TEST_F(ProfileCatalogueTest, GuestCallsCarryNoSessionAndNoPersonId) {
    // After logout there is no cached id or ticket, so the request must carry neither headers nor
    // personId.
    shell::QVAPPSingleton::instance().logOut();
    const std::string path = "/confined/getMyLiveStartNotice";
    server.reply(serverPath(path), Reply::json(R"({"success":true})"));
    CatalogueRecorder record(valueText);
    record.returned = client->getMyLiveStartNotice(1, record.success(), record.failure());
    ASSERT_TRUE(loop().runUntil([&] { return record.done(); }, kWait));
    const auto requests = server.requestsFor(serverPath(path));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body, R"({"p":1,"size":20})");
    EXPECT_FALSE(requests[0].hasHeader("userId"));
    EXPECT_FALSE(requests[0].hasHeader("ticket"));
    // A reply without `data` still reaches the success block, with no entries, hasNextPage false,
    // success true and no msg.
    EXPECT_EQ(record.received, "task | [] | false | true | nil");
}

// The edit reports success once the own record has been fetched again; what the fetch brings
// decides only what the session store keeps.
TEST_F(ProfileCatalogueTest, ProfileEditRefreshesTheStoredRecordBeforeReportingSuccess) {
    struct Case {
        const char* name;
        Reply fetchReply;
        std::optional<std::string> storedAfter;
    };
    const std::vector<Case> cases = {
        {"record fetched: it replaces the stored one", Reply::json(userData("新名字")), "新名字"},
        {"fetch refused without data: the stored record stays",
         Reply::json(R"({"success":false,"msg":"no"})"), "旧名字"},
        {"fetch answered with a record without a user id: the stored record stays",
         Reply::json(R"({"success":true,"data":{"name":"无名"}})"), "旧名字"},
        {"fetch fails in the transport: the stored record stays", Reply::json("{}", 500), "旧名字"},
    };
    // The edit path keeps its standing reply across cases, while the fetch gets a one-time reply
    // per case so each case sees only its own answer.
    const std::string editPath = serverPath("/confined/editMyInfo");
    const std::string fetchPath = serverPath("/confined/getUserData");
    server.reply(editPath, Reply::json(R"({"success":true})"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shell::UserInfo old;
        old.userId = "10086";
        old.name = "旧名字";
        // Each case first restores the old record, so what a case finds afterwards can only come
        // from its own fetch.
        shell::QVAPPSingleton::instance().setCurrentLoginUserInfo(old);
        server.clearRequests();
        server.replyOnce(fetchPath, c.fetchReply);

        profile::EditUserInfoRequestModel edit;
        edit.areaId = "310101";
        CatalogueRecorder record(valueText);
        std::optional<std::string> storedAtSuccess;
        // The custom success block reads the store at the moment success is reported. This shows
        // that the refresh result is already stored, or already rejected, before the block runs.
        record.returned = client->editUserProfile(
            edit,
            [&](const Task& task, bool done) {
                storedAtSuccess = storedName();
                record.got(task, done);
            },
            record.failure());
        ASSERT_TRUE(loop().runUntil([&] { return record.done(); }, kWait));
        runUntilIdle();

        EXPECT_EQ(record.successes, 1);
        EXPECT_EQ(record.failures, 0);
        // The block receives the edit's own task, not one belonging to the refresh.
        EXPECT_EQ(record.received, "task | true");  // the edit's own task
        EXPECT_EQ(storedAtSuccess, c.storedAfter);
        EXPECT_EQ(storedName(), c.storedAfter);
        const auto edits = server.requestsFor(editPath);
        ASSERT_EQ(edits.size(), 1u);
        // Only areaId was set, and unset fields are left out of the body.
        EXPECT_EQ(edits[0].body, R"({"areaId":"310101"})");
        const auto fetches = server.requestsFor(fetchPath);
        ASSERT_EQ(fetches.size(), 1u);
        // The refresh asks for the record of the cached login id.
        EXPECT_EQ(nlohmann::json::parse(fetches[0].body).value("targetUserId", ""), "10086");
    }
}

// The edit's refresh answered after the user signed out (and maybe another signed in) leaves
// the store's record alone; the edit itself still reports its success.
TEST_F(ProfileCatalogueTest, AProfileEditRefreshAnsweredAfterTheUserSignedOutStoresNothing) {
    struct Case {
        const char* name;
        std::optional<std::string> nextUser;
        std::optional<std::string> storedAfter;
    };
    const Case cases[] = {
        {"signed out", std::nullopt, "旧名字"},
        {"another user signed in", "10087", "别人"},
    };
    const std::string editPath = serverPath("/confined/editMyInfo");
    const std::string fetchPath = serverPath("/confined/getUserData");
    server.reply(editPath, Reply::json(R"({"success":true})"));
    // This late record carries user id "10086", so storing it would overwrite the wrong session or
    // revive a signed-out one.
    server.reply(fetchPath, Reply::json(userData("迟到的名字")));
    auto& store = shell::QVAPPSingleton::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case signs in again, because the previous case ended signed out or signed in as
        // someone else.
        store.cacheUserIDAndTicket("10086", "tk");
        shell::UserInfo old;
        old.userId = "10086";
        old.name = "旧名字";
        store.setCurrentLoginUserInfo(old);
        // Holding the fetch reply leaves room to change the session between the refresh being sent
        // and being answered.
        server.holdReplies(fetchPath);

        CatalogueRecorder record(valueText);
        record.returned = client->editUserProfile(profile::EditUserInfoRequestModel{}, record.success(),
                                                  record.failure());
        // One held fetch means the edit was accepted and its refresh is already in flight.
        ASSERT_TRUE(loop().runUntil([&] { return server.heldCount(fetchPath) == 1; }, kWait));
        store.logOut();
        if (c.nextUser) {
            store.cacheUserIDAndTicket(*c.nextUser, "tk2");
            shell::UserInfo next;
            next.userId = c.nextUser;
            next.name = "别人";
            store.setCurrentLoginUserInfo(next);
        }
        // Releases only the one held fetch reply. The leftovers are released after the checks so
        // the next case starts with nothing held.
        ASSERT_TRUE(server.release({fetchPath, 1}, kWait));
        ASSERT_TRUE(loop().runUntil([&] { return record.done(); }, kWait));
        runUntilIdle();
        EXPECT_EQ(record.successes, 1);
        // Signed out, the old record is left in place. With another user signed in, that user's
        // record stays, not the late one.
        EXPECT_EQ(storedName(), c.storedAfter);
        server.releaseHeldReplies();
    }
}

// A refused edit reaches the failure block with the server's msg, and no refresh follows.
TEST_F(ProfileCatalogueTest, RefusedProfileEditFetchesNothing) {
    server.reply(serverPath("/confined/editMyInfo"),
                 Reply::json(R"({"success":false,"msg":"昵称已存在"})"));
    CatalogueRecorder record(valueText);
    record.returned = client->editUserProfile(profile::EditUserInfoRequestModel{}, record.success(),
                                              record.failure());
    ASSERT_TRUE(loop().runUntil([&] { return record.done(); }, kWait));
    runUntilIdle();
    EXPECT_EQ(record.successes, 0);
    EXPECT_EQ(record.failureText, "昵称已存在");
    EXPECT_TRUE(server.requestsFor(serverPath("/confined/getUserData")).empty());
}

// A 401 on the refresh posts the re-login notification exactly once. Neither of the edit's blocks
// runs, even though the edit itself was accepted.
TEST_F(ProfileCatalogueTest, ProfileEditWhoseRefreshMeets401ReportsNothing) {
    server.reply(serverPath("/confined/editMyInfo"), Reply::json(R"({"success":true})"));
    server.reply(serverPath("/confined/getUserData"), Reply::json("{}", 401));
    int relogins = 0;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        shell::kUserShouldReLoginNotificationIdentifier,
        [&](const foundation::Notification&) { ++relogins; });

    CatalogueRecorder record(valueText);
    record.returned = client->editUserProfile(profile::EditUserInfoRequestModel{}, record.success(),
                                              record.failure());
    // The wait ends on the notification, since no block will ever mark the record done.
    // runUntilIdle then lets any late callback appear before the checks.
    ASSERT_TRUE(loop().runUntil([&] { return relogins > 0; }, kWait));
    runUntilIdle();
    EXPECT_EQ(relogins, 1);
    EXPECT_FALSE(record.done());
}

}  // namespace
