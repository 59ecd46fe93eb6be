/*
 * Drives the app delegate's handling of received IM messages and records what it posts through the
 * fixture's observer. A message sender, a conversation type and a list of elements are fed to
 * onNewMessage, and the test compares the resulting notification names, object summaries and user
 * info in order. Text from the system sender is read as a JSON notice whose mType picks one of ten
 * notice names. Group text is parsed into a line object, and one-to-one text is posted with the
 * message itself. Other tests cover logging, the delegate being freed mid-dispatch, delivery
 * through the IM client, and IM logout.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppDelegateFixture.h"
#include "im/CustomElem.h"
#include "im/ImTestControls.h"
#include "im/ImageElem.h"
#include "im/TextElem.h"

namespace {

using apptest::lineInfo;
using apptest::Post;
using im::ConversationType;

// The image URL is only a value for the element; nothing is fetched.
std::shared_ptr<im::Elem> text(std::string t) { return im::TextElem::make(std::move(t)); }
std::shared_ptr<im::Elem> image() { return im::ImageElem::make("http://127.0.0.1/a.png"); }

// A received message as the IM client hands it over.
std::shared_ptr<im::Message> msg(std::string id, std::string sender, ConversationType type, std::string receiver,
                                 std::vector<std::shared_ptr<im::Elem>> elems) {
    // Each element becomes one entry of the message, in the given order, which the dispatch tests
    // rely on for post order.
    auto m = im::Message::make();
    m->setMsgId(std::move(id));
    m->setSender(std::move(sender));
    m->setConversation(im::Conversation::make(type, std::move(receiver)));
    for (auto& e : elems) m->addElem(std::move(e));
    return m;
}

// Builds a system notice, e.g. notice("6", "r6") gives {"mType":"6","content":{"roomId":"r6"}}.
// With the default room the roomId is the empty string.
std::string notice(const std::string& mType, const std::string& roomId = "") {
    return R"({"mType":")" + mType + R"(","content":{"roomId":")" + roomId + R"("}})";
}

class AppDelegateDispatchTest : public apptest::AppDelegateTest {
protected:
    void SetUp() override {
        AppDelegateTest::SetUp();
        // Every test here starts with a working IM login, because a delivery after the IM logout
        // is dropped.
        ASSERT_TRUE(loginToIm());
    }
};

TEST_F(AppDelegateDispatchTest, EachTextElementBecomesOneNotificationInOrder) {
    // The order-accepted notice also enters the room (on the non-viewer screen the test shows).
    std::vector<std::string> entered;
    // The room entry is replaced by a recorder that appends an "(enter room)" post to posts_. This
    // lets its place relative to the notifications be checked.
    shell::RoomEntrySeam::setEnterChannel(
        [&](const live::LiveInfo& info, const std::string&, const std::optional<live::EnterChannelModel>&) {
            posts_.push_back({"(enter room)", info.roomId.value_or(""), ""});
        });

    const auto sys = shell::AppDelegate::kSystemSender;
    std::vector<std::shared_ptr<im::Elem>> allTypes;
    // Notice types 1 to 10 map to kSystemNoticeNames[t - 1]. Type 7 is the one followed by a room
    // entry, here with an empty room id because notice() gives none.
    for (int t = 1; t <= 10; ++t) allTypes.push_back(text(notice(std::to_string(t))));
    std::vector<Post> allTypePosts;
    for (int t = 1; t <= 10; ++t) {
        allTypePosts.push_back({shell::kSystemNoticeNames[t - 1], "notice " + std::to_string(t) + " room=", ""});
        if (t == 7) allTypePosts.push_back({"(enter room)", "", ""});
    }

    struct Case {
        const char* what;
        std::vector<std::shared_ptr<im::Message>> delivery;
        std::vector<Post> expected;
    };
    // One text element gives one post, whatever else the message carries. Element-less,
    // system-conversation and non-text messages give none, and the next message of the same
    // delivery is still handled.
    const std::vector<Case> cases = {
        {"one-to-one text",
         {msg("m1", "peer", ConversationType::C2C, "peer", {text("你好")})},
         {{shell::C2CMessagesNotification, "c2c m1 in peer", lineInfo("peer", "peer")}}},
        {"one-to-one image and text: the image is skipped",
         {msg("m1", "peer", ConversationType::C2C, "peer", {image(), text("看这个")})},
         {{shell::C2CMessagesNotification, "c2c m1 in peer", lineInfo("peer", "peer")}}},
        {"one-to-one with two texts posts twice",
         {msg("m1", "peer", ConversationType::C2C, "peer", {text("a"), text("b")})},
         {{shell::C2CMessagesNotification, "c2c m1 in peer", lineInfo("peer", "peer")},
          {shell::C2CMessagesNotification, "c2c m1 in peer", lineInfo("peer", "peer")}}},
        {"group JSON line",
         {msg("g1", "viewer", ConversationType::Group, "room-9",
              {text(R"({"userId":"55","text":"主播好","type":2})")})},
         {{shell::GroupMessagesNotification, "line 55/主播好/2", lineInfo("viewer", "room-9")}}},
        {"group plain text: no object, still posted",
         {msg("g1", "viewer", ConversationType::Group, "room-9", {text("hello")})},
         {{shell::GroupMessagesNotification, "", lineInfo("viewer", "room-9")}}},
        {"group JSON that is not an object: no object",
         {msg("g1", "viewer", ConversationType::Group, "room-9", {text("[1,2]")})},
         {{shell::GroupMessagesNotification, "", lineInfo("viewer", "room-9")}}},
        {"syslogic notice inside a group is only a notice",
         {msg("s1", sys, ConversationType::Group, "room-9", {text(notice("6", "r6"))})},
         {{shell::SendGiftSuccessNotification, "notice 6 room=r6", ""}}},
        {"syslogic text that is not JSON carries the text",
         {msg("s1", sys, ConversationType::C2C, sys, {text("系统维护")})},
         {{shell::TextOnlyMessagesNotification, "text 系统维护", ""}}},
        {"syslogic JSON that is not an object is a plain text too",
         {msg("s1", sys, ConversationType::C2C, sys, {text("[\"x\"]")})},
         {{shell::TextOnlyMessagesNotification, "text [\"x\"]", ""}}},
        {"all ten notice types, in element order; type 7 enters after its post",
         {msg("s1", sys, ConversationType::C2C, sys, allTypes)},
         allTypePosts},
        {"unknown, non-numeric and missing mTypes post nothing",
         {msg("s1", sys, ConversationType::C2C, sys,
              {text(notice("0")), text(notice("11")), text(notice("-1")), text(notice("abc")),
               text(notice("7x")), text(notice("")), text(R"({"content":{"roomId":"r"}})"),
               text(R"({"mType":null})")})},
         {}},
        {"a numeric mType reads as its text",
         {msg("s1", sys, ConversationType::C2C, sys, {text(R"({"mType":10,"content":{}})")})},
         {{shell::HostLiveOverNotification, "notice 10 room=", ""}}},
        {"syslogic image elements are skipped",
         {msg("s1", sys, ConversationType::C2C, sys, {image(), text(notice("1")), image()})},
         {{shell::RoomTaskNotification, "notice 1 room=", ""}}},
        {"an element-less message is skipped, the rest of the delivery is not",
         {msg("m1", "peer", ConversationType::C2C, "peer", {text("first")}),
          msg("m2", "peer", ConversationType::C2C, "peer", {}),
          msg("m3", "other", ConversationType::Group, "room-1", {text("third")})},
         {{shell::C2CMessagesNotification, "c2c m1 in peer", lineInfo("peer", "peer")},
          {shell::GroupMessagesNotification, "", lineInfo("other", "room-1")}}},
        {"a system conversation's text is nobody's",
         {msg("x1", "admin", ConversationType::System, "admin", {text("hi")})},
         {}},
        {"non-text elements only",
         {msg("m1", "peer", ConversationType::C2C, "peer", {image(), im::CustomElem::make("d", "desc")})},
         {}},
        {"an empty delivery", {}, {}},
    };
    // posts_ is cleared per case, and onNewMessage called directly posts synchronously, so each
    // comparison sees only that case's posts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        posts_.clear();
        delegate_->onNewMessage(c.delivery);
        EXPECT_EQ(posts_, c.expected);
    }
}

// Observers receive the received message and its conversation for one-to-one text. For a notice
// they receive the parsed model, where "12" becomes level 12 and 1 becomes a true userWantTrysee.
TEST_F(AppDelegateDispatchTest, PostedObjectsAreTheMessageItselfAndTheParsedNotice) {
    std::shared_ptr<shell::C2CMessageObject> c2c;
    std::shared_ptr<shell::SystemNotiModel> gift;
    auto t1 = foundation::NotificationCenter::defaultCenter().addObserver(
        shell::C2CMessagesNotification,
        [&](const foundation::Notification& n) { c2c = n.objectAs<shell::C2CMessageObject>(); });
    auto t2 = foundation::NotificationCenter::defaultCenter().addObserver(
        shell::SendGiftSuccessNotification,
        [&](const foundation::Notification& n) { gift = n.objectAs<shell::SystemNotiModel>(); });

    auto m = msg("m1", "peer", ConversationType::C2C, "peer", {text("hi")});
    auto s = msg("s1", shell::AppDelegate::kSystemSender, ConversationType::C2C, "syslogic",
                 {text(R"({"mType":"6","content":{"giftId":"3","name":"小明","level":"12","userWantTrysee":1}})")});
    delegate_->onNewMessage({m, s});

    ASSERT_TRUE(c2c);
    EXPECT_EQ(c2c->msg, m);
    EXPECT_EQ(c2c->conversation, m->getConversation());
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->content.giftId, "3");
    EXPECT_EQ(gift->content.name, "小明");
    EXPECT_EQ(gift->content.level, 12);
    EXPECT_TRUE(gift->content.userWantTrysee);
}

// Type 12 lies outside the ten known notices, and m2 has no elements. Both leave a debug line
// rather than a post.
TEST_F(AppDelegateDispatchTest, UnknownNoticeTypesAndSkippedMessagesLeaveADebugLine) {
    delegate_->onNewMessage({msg("s1", shell::AppDelegate::kSystemSender, ConversationType::C2C, "syslogic",
                                 {text(notice("12"))}),
                             msg("m2", "peer", ConversationType::C2C, "peer", {})});
    EXPECT_TRUE(logged("unknown type 12"));
    EXPECT_TRUE(logged("without elements: m2"));
    EXPECT_TRUE(logged("msg : "));
}

TEST_F(AppDelegateDispatchTest, TheLogMasksSecretsInReceivedLines) {
    delegate_->onNewMessage(
        {msg("g1", "viewer", ConversationType::Group, "room-1", {text(R"({"text":"hi","ticket":"T-SECRET-1"})")})});
    // The "ticket" value must not reach the log while the rest of the line does.
    EXPECT_FALSE(logged("T-SECRET-1"));
    EXPECT_TRUE(logged("hi"));
}

TEST_F(AppDelegateDispatchTest, ObserversMayFreeTheDelegateWhileItDispatches) {
    // After this, owner is the only outside reference, so the observer's reset below can drop the
    // delegate while it is still inside onNewMessage.
    auto owner = delegate_;
    delegate_.reset();
    std::weak_ptr<shell::AppDelegate> weak = owner;
    // A raw pointer makes the call, because owner is emptied from within the dispatch.
    shell::AppDelegate* raw = owner.get();
    int seen = 0;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        shell::C2CMessagesNotification, [&](const foundation::Notification&) {
            ++seen;
            owner.reset();  // the last outside reference
        });
    raw->onNewMessage({msg("m1", "peer", ConversationType::C2C, "peer", {text("a"), text("b")})});
    // Both text elements still post after the first observer call freed the delegate, and the weak
    // pointer shows it was really destroyed.
    EXPECT_EQ(seen, 2);
    EXPECT_TRUE(weak.expired());
}

// Through the IM client: the delegate set up as listener receives what the service delivers,
// already stored and counted.
TEST_F(AppDelegateDispatchTest, MessagesFromTheImServiceReachObserversAfterTheyAreCounted) {
    // Starts at -1 so that an observer that never runs differs from a count of 0.
    int64_t unreadSeen = -1;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        shell::C2CMessagesNotification, [&](const foundation::Notification& n) {
            unreadSeen = n.objectAs<shell::C2CMessageObject>()->conversation->getUnReadMessageNum();
        });
    im::ImTestControls controls(im::ImClient::shared());
    const auto id = controls.injectIncoming("im_peer", ConversationType::C2C, "", {text("在吗")});
    ASSERT_FALSE(id.empty());
    // The IM client hands messages on later, so nothing is posted until the queued work runs.
    EXPECT_TRUE(posts_.empty()) << "never inside the delivery call";
    runUntilIdle();
    ASSERT_EQ(posts_.size(), 1u);
    EXPECT_EQ(posts_[0], (Post{shell::C2CMessagesNotification, "c2c " + id + " in im_peer",
                               lineInfo("im_peer", "im_peer")}));
    // The unread count is already 1 when the observer runs, so the message was stored and counted
    // before the delegate posted it.
    EXPECT_EQ(unreadSeen, 1);
}

TEST_F(AppDelegateDispatchTest, ADeliveryAfterTheImLogoutIsDropped) {
    // The queue is drained so the logout has finished before the delivery arrives.
    im::ImClient::shared().logout();
    runUntilIdle();
    delegate_->onNewMessage({msg("m1", "peer", ConversationType::C2C, "peer", {text("hi")})});
    EXPECT_TRUE(posts_.empty());
    EXPECT_TRUE(logged("after the IM logout"));
}

}  // namespace
