/*
 * Shared base for the messaging tests: each test gets a main loop on a virtual clock from
 * MainLoopTest, a new LocalImService with recording turned on, and its own temporary data folder.
 * Clients from makeClient share that one service and folder. The async helpers (signIn,
 * sendAndRun, page) make a call whose callbacks write into locals, then run the loop until idle,
 * so the result is ready when they return. The callbacks capture those locals by reference, so
 * they must fire before the helper returns. RecordingListener collects every delivered batch and
 * can run an extra hook on each one.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "im/Conversation.h"
#include "im/ImClient.h"
#include "im/LocalImService.h"
#include "im/Message.h"
#include "im/MessageListener.h"
#include "im/TextElem.h"
#include "support/MainLoopFixture.h"
#include "support/TempDir.h"

// A main loop on a virtual clock, a fresh in-process service and a data folder per test.
class ImFixture : public MainLoopTest {
protected:
    // The base SetUp runs first so the loop and clock are ready. Building the service here, once
    // per test, keeps users, groups and lists from carrying over between tests.
    void SetUp() override {
        MainLoopTest::SetUp();
        service = std::make_shared<im::LocalImService>();
        service->setRecording(true);
    }

    // Every client made here uses the fixture's single service and single data folder; a peer that
    // needs separate storage passes its own folder to ImClient instead.
    std::unique_ptr<im::ImClient> makeClient() {
        return std::make_unique<im::ImClient>(service, dir.path());
    }

    // Signs the client in and runs the loop; fails the test when the login fails.
    void signIn(im::ImClient& client, const std::string& user) {
        // The callbacks write ok and error during runUntilIdle and capture them by reference, so
        // both must stay in scope until the loop is idle.
        bool ok = false;
        std::string error;
        client.login(
            {1400000000, "36862", "1400000000", user, "sig-" + user}, [&] { ok = true; },
            [&](int code, const std::string& msg) { error = std::to_string(code) + " " + msg; });
        runUntilIdle();
        // A failed ASSERT here returns only from signIn; the calling test carries on unless it
        // checks for a fatal failure.
        ASSERT_TRUE(ok) << "login of " << user << " failed: " << error;
    }

    static std::vector<std::shared_ptr<im::Elem>> text(const std::string& line) {
        return {im::TextElem::make(line)};
    }

    static std::shared_ptr<im::Message> textMessage(const std::string& line) {
        auto msg = im::Message::make();
        msg->addElem(im::TextElem::make(line));
        return msg;
    }

    // The first text element's text, "" when there is none.
    static std::string textOf(const std::shared_ptr<im::Message>& msg) {
        // Elements are scanned in order and the first text wins; a message holding only non-text
        // elements yields "".
        for (const auto& elem : msg->elems()) {
            if (elem->type() == im::ElemType::Text) {
                // The type check above is what makes this downcast valid.
                return static_cast<const im::TextElem&>(*elem).text();
            }
        }
        return "";
    }

    static std::vector<std::string> textsOf(const std::vector<std::shared_ptr<im::Message>>& msgs) {
        std::vector<std::string> texts;
        for (const auto& msg : msgs) texts.push_back(textOf(msg));
        return texts;
    }

    // The conversation list as "type:receiver", front first.
    static std::vector<std::string> order(const im::ImClient& client) {
        std::vector<std::string> names;
        // Index 0 is the front, so the result reads front to back; the type appears as its integer
        // value, e.g. a C2C chat with bob becomes that value followed by ":bob".
        for (int64_t i = 0; i < client.getConversationCount(); ++i) {
            auto c = client.getConversationByIndex(i);
            names.push_back(std::to_string(static_cast<int>(c->getType())) + ":" +
                            c->getReceiver());
        }
        return names;
    }

    // Sends and runs the loop; returns the failure code (0 on success).
    int sendAndRun(const std::shared_ptr<im::Conversation>& c,
                   const std::shared_ptr<im::Message>& msg) {
        // The -1 survives only if neither callback ran before the loop went idle, which keeps
        // "never finished" apart from success (0) and a failure code.
        int code = -1;
        c->sendMessage(
            msg, [&] { code = 0; }, [&](int failCode, const std::string&) { code = failCode; });
        runUntilIdle();
        return code;
    }

    // One history page, run to completion; nullopt on failure (with the code in *failCode).
    std::optional<std::vector<std::shared_ptr<im::Message>>> page(
        const std::shared_ptr<im::Conversation>& c, int count, std::shared_ptr<im::Message> anchor,
        int* failCode = nullptr) {
        // The result stays nullopt when the failure callback runs or when no callback runs at all.
        std::optional<std::vector<std::shared_ptr<im::Message>>> result;
        c->getMessages(
            count, std::move(anchor),
            [&](std::vector<std::shared_ptr<im::Message>> msgs) { result = msgs; },
            [&](int code, const std::string&) {
                // failCode is optional; with a null pointer the code is dropped.
                if (failCode) *failCode = code;
            });
        runUntilIdle();
        return result;
    }

    qvtest::TempDir dir{"quenvox-im"};
    std::shared_ptr<im::LocalImService> service;
};

// Keeps every batch it is given.
class RecordingListener : public im::MessageListener {
public:
    // The batch is recorded before the hook runs, so inside the hook batches already includes it.
    void onNewMessage(const std::vector<std::shared_ptr<im::Message>>& msgs) override {
        batches.push_back(msgs);
        if (onBatch) onBatch(msgs);
    }
    // Flattens every batch in delivery order into one list.
    std::vector<std::shared_ptr<im::Message>> all() const {
        std::vector<std::shared_ptr<im::Message>> msgs;
        for (const auto& batch : batches) msgs.insert(msgs.end(), batch.begin(), batch.end());
        return msgs;
    }

    std::vector<std::vector<std::shared_ptr<im::Message>>> batches;
    // Tests use this hook to inspect the client's store at the moment a batch is delivered.
    std::function<void(const std::vector<std::shared_ptr<im::Message>>&)> onBatch;
};
