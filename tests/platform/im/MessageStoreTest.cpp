#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "ImFixture.h"
#include "im/ImTestControls.h"
#include "im/MessageStore.h"

using im::ConversationType;
using im::MessageStore;

namespace {

MessageStore::MessageRow row(const std::string& id, const std::string& receiver,
                             bool self = false) {
    return {id,           ConversationType::C2C,
            receiver,     self ? "me" : receiver,
            1767225600.0, 0,
            self,         "[{\"type\":\"text\",\"text\":\"" + id + "\"}]"};
}

TEST(MessageStoreTest, ARepeatedDeliveryIsStoredAndCountedOnce) {
    qvtest::TempDir dir("quenvox-im-store");
    auto store = MessageStore::open(dir.file("s.sqlite"));
    ASSERT_NE(store, nullptr);

    std::vector<MessageStore::MessageRow> first{row("m1", "ann"), row("m2", "ann")};
    EXPECT_EQ(store->append(first), 2);
    EXPECT_LT(first[0].seq, first[1].seq);

    std::vector<MessageStore::MessageRow> again{row("m2", "ann"), row("m3", "ann")};
    EXPECT_EQ(store->append(again), 1);
    EXPECT_EQ(again[0].seq, 0) << "the repeat is reported as not stored";
    EXPECT_EQ(store->findConversation(ConversationType::C2C, "ann")->unread, 3);
    EXPECT_EQ(store->history(ConversationType::C2C, "ann", 10, std::nullopt).size(), 3u);
}

TEST(MessageStoreTest, OutsideTextIsStoredVerbatim) {
    qvtest::TempDir dir("quenvox-im-store");
    auto store = MessageStore::open(dir.file("s.sqlite"));
    ASSERT_NE(store, nullptr);
    const std::string hostile[] = {"x'); DROP TABLE messages;--", "\" OR 1=1 --",
                                   std::string("a\0b", 3), "%s%n", ""};
    for (const auto& text : hostile) {
        SCOPED_TRACE(text);
        auto r = row("id " + text, "peer " + text);
        r.sender = text;
        std::vector<MessageStore::MessageRow> batch{r};
        ASSERT_EQ(store->append(batch), 1);
        auto back = store->history(ConversationType::C2C, "peer " + text, 1, std::nullopt);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].msgId, "id " + text);
        EXPECT_EQ(back[0].sender, text);
        store->addBlackList({"peer " + text});
        EXPECT_TRUE(store->isBlocked("peer " + text));
    }
    EXPECT_FALSE(store->isBlocked("peer"));
    EXPECT_EQ(store->conversationCount(), static_cast<int64_t>(std::size(hostile)));
}

TEST(MessageStoreTest, ReadsLeaveNothingOpenSoTheLogCanBeCheckpointed) {
    // Every query that returns a row, run between writes the way the client runs them: none of
    // them may keep a read open once it has returned, or no checkpoint can ever finish and the
    // write-ahead log grows with every message.
    qvtest::TempDir dir("quenvox-im-store");
    const std::string path = dir.file("s.sqlite");
    auto store = MessageStore::open(path);
    ASSERT_NE(store, nullptr);
    store->addBlackList({"troll"});
    const std::function<void()> reads[] = {
        [&] { store->findMessage("m0"); },
        [&] { store->history(ConversationType::C2C, "ann", 20, std::nullopt); },
        [&] { store->conversationAt(0); },
        [&] { store->conversationCount(); },
        [&] { store->findConversation(ConversationType::C2C, "bob"); },
        [&] { store->isBlocked("troll"); },
        [&] { store->blackList(); },
    };
    int next = 0;
    for (int batch = 0; batch < 600; ++batch) {
        std::vector<MessageStore::MessageRow> rows;
        for (int i = 0; i < 10; ++i) {
            int n = batch * 10 + i;
            rows.push_back(row("m" + std::to_string(n), n % 2 ? "ann" : "bob"));
        }
        ASSERT_EQ(store->append(rows), 10);
        for (const auto& read : reads) read();
        reads[next++ % std::size(reads)]();  // a different read is the last one each time
    }

    // The automatic checkpoints keep the log near their 1,000-page mark (about 4 MB); with a
    // read left open it would hold every page written since the store was opened (over 20 MB).
    const auto wal = std::filesystem::path(path + "-wal");
    EXPECT_LT(std::filesystem::file_size(wal), 6u * 1024 * 1024);
    EXPECT_TRUE(store->checkpoint()) << "a read is still open on the store";
    EXPECT_EQ(std::filesystem::file_size(wal), 0u);
    EXPECT_EQ(store->history(ConversationType::C2C, "ann", 5000, std::nullopt).size(), 3000u);
}

class StoreFailureTest : public ImFixture {};

TEST_F(StoreFailureTest, LoginFailsWhenTheStoreCannotBeOpened) {
    // The data folder is a plain file, so no store can be made under it.
    std::string blocked = dir.write("not-a-folder", "x");
    im::ImClient client(service, blocked);
    int code = 0;
    client.login({1, "a", "1", "me", "sig"}, {}, [&](int c, const std::string&) { code = c; });
    runUntilIdle();
    EXPECT_EQ(code, im::ImError::kStoreFailure);
    EXPECT_EQ(client.getLoginUser(), "");
    EXPECT_FALSE(service->isLoggedIn("me")) << "the session opened for the login was ended";
}

}  // namespace
