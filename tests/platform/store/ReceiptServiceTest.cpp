/*
 * Tests the receipt the simulated store writes and the verification service that reads it. Each
 * confirmed purchase adds an entry to a signed, owner-only receipt file for the current bundle.
 * The service takes a JSON body carrying that file's bytes in Base64 and checks request form,
 * decoding, receipt format, signature and bundle. It answers status 0 with the purchases newest
 * first, or a non-zero status for the check that failed. The store moves aside a receipt it cannot
 * extend instead of overwriting it, and the HTTP fixture mounts the same service on a loopback
 * server to check large bodies, held answers and refused connections.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "foundation/Base64.h"
#include "foundation/FileUtil.h"
#include "net/HttpSessionClient.h"
#include "store/AppReceipt.h"
#include "store/ReceiptVerificationService.h"
#include "support/FixtureServer.h"
#include "support/ReceiptServiceMount.h"

using store::AppReceipt;
using store::ReceiptVerificationService;
using store::StoreTestControls;
using qvtest::FixtureServer;

namespace {

// The body the app sends: the receipt file's bytes in Base64 on one line.
std::string bodyFor(const std::string& receiptBytes) {
    return "{\"receipt-data\" : \"" + foundation::Base64::encode(receiptBytes) + "\"}";
}

std::string appReceiptBytes() {
    // A missing receipt file reads as empty text, which the service reports as malformed receipt
    // data.
    return foundation::FileUtil::readFile(AppReceipt::path()).value_or("");
}

nlohmann::json answerTo(const ReceiptVerificationService& service, const std::string& body) {
    // Every reply, refusals included, is HTTP 200 JSON; the verdict is only in its status field.
    const auto reply = service.handle(body);
    EXPECT_EQ(reply.httpStatus, 200);
    EXPECT_EQ(reply.contentType, "application/json");
    return nlohmann::json::parse(reply.body);
}

class ReceiptServiceTest : public StoreTest {
protected:
    ReceiptVerificationService service;

    // Buys and confirms in one step and returns the transaction identifier.
    std::string purchase(const std::string& product) {
        const auto id = buy(product);
        EXPECT_TRUE(StoreTestControls::confirm(id));
        return id;
    }
};

}  // namespace

TEST_F(ReceiptServiceTest, EachPurchaseAddsAnEntryToTheOwnerOnlyReceiptOfThisBundle) {
    EXPECT_FALSE(foundation::FileUtil::exists(AppReceipt::path()));
    // Wall time is set in seconds and the receipt stores milliseconds, so 1767225600.25 becomes
    // 1767225600250.
    clock().setWallNow(1767225600.25);
    const auto first = purchase("QVP_61");
    clock().setWallNow(1767229200.0);
    const auto deferred = buy("QVP_6480");
    StoreTestControls::askToBuy(deferred);
    StoreTestControls::approve(deferred);
    StoreTestControls::cancel(buy("QVP_600"));  // no purchase, no entry
    StoreTestControls::restore("QVP_61");       // nor for a restore

    EXPECT_EQ(AppReceipt::path(), dir.file("store/receipt"));
    struct stat st {};
    ASSERT_EQ(::stat(AppReceipt::path().c_str(), &st), 0);
    // Only the owner may read or write the receipt: permission bits 0600.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const auto receipt = StoreTestControls::readReceipt();
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->bundleIdentifier, "net.quenvox.live");
    // Entries come newest first, and the approved ask-to-buy purchase gets an entry just like a
    // direct purchase.
    EXPECT_EQ(receipt->entries, (std::vector<store::ReceiptEntry>{
                                    {deferred, "QVP_6480", 1, 1767229200000},
                                    {first, "QVP_61", 1, 1767225600250},
                                }));
    // The restore's transaction points back to the first purchase.
    EXPECT_EQ(StoreTestControls::unfinished().back().originalTransactionIdentifier, first);
}

TEST_F(ReceiptServiceTest, AGoodReceiptIsAnsweredWithItsBundleAndPurchasesNewestFirst) {
    const auto older = purchase("QVP_61");
    clock().setWallNow(1767229200.0);  // 2026-01-01 01:00:00 UTC
    const auto newer = purchase("QVP_980");

    const auto answer = answerTo(service, bodyFor(appReceiptBytes()));
    EXPECT_EQ(answer["status"], 0);
    EXPECT_EQ(answer["receipt"]["bundle_id"], "net.quenvox.live");
    const auto& inApp = answer["receipt"]["in_app"];
    ASSERT_EQ(inApp.size(), 2u);
    // Quantity and the millisecond time are texts in the answer, and the date is ISO 8601 in UTC.
    EXPECT_EQ(inApp[0], (nlohmann::json{{"product_id", "QVP_980"},
                                        {"transaction_id", newer},
                                        {"quantity", "1"},
                                        {"purchase_date", "2026-01-01T01:00:00Z"},
                                        {"purchase_date_ms", "1767229200000"}}));
    EXPECT_EQ(inApp[1]["product_id"], "QVP_61");
    EXPECT_EQ(inApp[1]["transaction_id"], older);
    // The count rises once for each handled request.
    EXPECT_EQ(service.requestCount(), 1);
}

TEST_F(ReceiptServiceTest, AnythingButAnAuthenticReceiptOfThisBundleGetsANonZeroStatus) {
    purchase("QVP_61");
    const std::string good = appReceiptBytes();
    std::string tampered = good;
    tampered.replace(tampered.find("QVP_61"), 6, "QVP_64");  // signature no longer matches
    const std::string goodBase64 = foundation::Base64::encode(good);

    // Signs a receipt under a different key setting, then unsets the setting so the store's own
    // key applies again.
    foundation::Settings::shared().set("store.receiptKey", "someone else's key");
    const std::string otherKey = AppReceipt{"net.quenvox.live", {}}.encode(AppReceipt::signingKey());
    foundation::Settings::shared().unset("store.receiptKey");

    struct Case {
        const char* name;
        std::string body;
        int status;
    };
    // The cases go through the checks in turn: a missing or non-JSON body, or a non-text
    // receipt-data, is a malformed request. Text that does not decode is malformed data, data that
    // decodes but is no receipt is unreadable, and a readable receipt with a bad signature is not
    // authentic.
    const std::vector<Case> cases = {
        {"missing body", "", ReceiptVerificationService::kMalformedRequest},
        {"garbage body", FixtureServer::garbageBody(), ReceiptVerificationService::kMalformedRequest},
        {"no receipt-data", "{}", ReceiptVerificationService::kMalformedRequest},
        {"receipt-data not a text", R"({"receipt-data" : 12})", ReceiptVerificationService::kMalformedRequest},
        {"empty receipt (missing file)", bodyFor(""), ReceiptVerificationService::kMalformedReceiptData},
        {"not Base64", R"({"receipt-data" : "%%%%"})", ReceiptVerificationService::kMalformedReceiptData},
        {"truncated Base64",
         "{\"receipt-data\" : \"" + goodBase64.substr(0, goodBase64.size() / 8 * 4 + 1) + "\"}",
         ReceiptVerificationService::kMalformedReceiptData},
        {"truncated on a Base64 boundary",
         "{\"receipt-data\" : \"" + goodBase64.substr(0, goodBase64.size() / 8 * 4) + "\"}",
         ReceiptVerificationService::kUnreadableReceipt},
        {"Base64 of something else", bodyFor("<html>hello</html>"), ReceiptVerificationService::kUnreadableReceipt},
        {"edited receipt", bodyFor(tampered), ReceiptVerificationService::kNotAuthentic},
        {"signed with another key", bodyFor(otherKey), ReceiptVerificationService::kNotAuthentic},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(answerTo(service, c.body), (nlohmann::json{{"status", c.status}})) << c.name;
    }

    // The store's own damage: a corrupt or removed receipt file.
    ASSERT_TRUE(StoreTestControls::corruptReceipt());
    // Only a non-zero status is required for a corrupt file.
    EXPECT_NE(answerTo(service, bodyFor(appReceiptBytes()))["status"], 0);
    ASSERT_TRUE(StoreTestControls::removeReceipt());
    EXPECT_EQ(answerTo(service, bodyFor(appReceiptBytes()))["status"],
              ReceiptVerificationService::kMalformedReceiptData);
    // The next purchase starts a readable receipt again.
    purchase("QVP_600");
    EXPECT_EQ(answerTo(service, bodyFor(appReceiptBytes()))["status"], 0);
}

TEST_F(ReceiptServiceTest, AReceiptOfAnotherBundleIsRefusedUnlessTheServiceServesAnyBundle) {
    // Purchases under another bundle identifier, then unsets it so the service checks against its
    // own bundle.
    foundation::Settings::shared().set("bundle.identifier", "org.example.other");
    purchase("QVP_61");
    foundation::Settings::shared().unset("bundle.identifier");
    const std::string body = bodyFor(appReceiptBytes());
    EXPECT_EQ(answerTo(service, body), (nlohmann::json{{"status", ReceiptVerificationService::kOtherBundle}}));

    // With no served bundle the service accepts a receipt of any bundle.
    service.setServedBundle(std::nullopt);
    const auto answer = answerTo(service, body);
    EXPECT_EQ(answer["status"], 0);
    EXPECT_EQ(answer["receipt"]["bundle_id"], "org.example.other");

    // A purchase for this bundle replaces the other app's receipt rather than mix into it.
    purchase("QVP_600");
    const auto receipt = StoreTestControls::readReceipt();
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->bundleIdentifier, "net.quenvox.live");
    // One entry only: the other bundle's entry is not carried over.
    EXPECT_EQ(receipt->entries.size(), 1u);
}

TEST_F(ReceiptServiceTest, AReceiptTheStoreCannotAddToIsMovedAsideNotOverwritten) {
    struct Case {
        const char* name;
        std::function<void()> spoil;  // acts on a receipt holding one purchase
        const char* aside;
        const char* logLine;
    };
    // Each spoil leaves a receipt the store cannot read or may not extend, and the expected aside
    // name and log text differ by reason.
    const std::vector<Case> cases = {
        {"truncated", [] { ASSERT_TRUE(StoreTestControls::corruptReceipt()); }, "receipt.corrupt",
         "unreadable"},
        {"signed with an earlier key",
         [] { foundation::Settings::shared().set("store.receiptKey", "the next key"); },
         "receipt.corrupt", "unreadable"},
        {"of another bundle",
         [] { foundation::Settings::shared().set("bundle.identifier", "org.example.next"); },
         "receipt.other-bundle", "of another bundle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own store directory, so aside files from earlier cases cannot
        // interfere.
        StoreTestControls::reset(dir.file(c.name));
        logLines.clear();
        // Two rounds: the second file moved aside keeps the first one's name free of it.
        for (const std::string suffix : {"", "-2"}) {
            // Clears the spoiling settings so each round's first purchase writes a normal receipt.
            foundation::Settings::shared().unset("store.receiptKey");
            foundation::Settings::shared().unset("bundle.identifier");
            ASSERT_TRUE(StoreTestControls::removeReceipt());
            purchase("QVP_61");
            c.spoil();
            const std::string old = appReceiptBytes();
            const auto id = purchase("QVP_600");

            // The spoiled bytes survive under the aside name, with "-2" on the second round
            // because the first round's file still holds the plain name.
            EXPECT_EQ(foundation::FileUtil::readFile(dir.file(std::string(c.name) + "/store/" +
                                                              c.aside + suffix)),
                      old);
            const auto receipt = StoreTestControls::readReceipt();
            ASSERT_TRUE(receipt);
            EXPECT_EQ(receipt->entries.size(), 1u);
            EXPECT_EQ(receipt->entries.at(0).transactionIdentifier, id);
            // The purchase still succeeds although the old receipt had to be moved aside.
            EXPECT_EQ(StoreTestControls::unfinished().back().state, store::TransactionState::Purchased);
        }
        EXPECT_TRUE(logged(c.logLine));
        EXPECT_TRUE(logged("moved aside"));
    }
}

namespace {

// The service mounted on the loopback fixture server, reached over real HTTP.
class ReceiptServiceHttpTest : public ReceiptServiceTest {
protected:
    void SetUp() override {
        ReceiptServiceTest::SetUp();
        // Mounts shared, so the delay and refusal set on it below reach the server.
        qvtest::mountReceiptService(server, shared);
    }

    // POSTs the body to the address of the setting and waits for the completion.
    net::HttpResponse post(const std::string& body) {
        net::HttpResponse response;
        bool done = false;
        client.post(foundation::Settings::shared().get("iap.verifyUrl"),
                    {{"Content-Type", "application/json"}}, body,
                    [&](net::HttpTask&, const net::HttpResponse& r) {
                        response = r;
                        done = true;
                    });
        // The loop gives up after 20, and the expectation fails if the completion has not come.
        EXPECT_TRUE(loop().runUntil([&] { return done; }, 20.0));
        return response;
    }

    std::shared_ptr<ReceiptVerificationService> shared = std::make_shared<ReceiptVerificationService>();
    FixtureServer server;
    net::HttpSessionClient client;
};

}  // namespace

TEST_F(ReceiptServiceHttpTest, AReceiptOfSeveralHundredKilobytesIsReadWhole) {
    AppReceipt big{"net.quenvox.live", {}};
    // Entries with identifiers of about 40 characters each push the Base64 body past 300 KB.
    for (int i = 0; i < 3000; ++i) {
        big.entries.push_back({"TX-" + std::to_string(i) + "-0000-0000-0000-000000000000", "QVP_6480", 1,
                               1767225600000 + i});
    }
    ASSERT_TRUE(StoreTestControls::writeReceipt(big));
    const std::string body = bodyFor(appReceiptBytes());
    ASSERT_GT(body.size(), 300u * 1024);

    // The verify URL setting points at the fixture server's mount.
    EXPECT_EQ(foundation::Settings::shared().get("iap.verifyUrl"), server.url("/verifyReceipt"));
    const auto response = post(body);
    ASSERT_FALSE(response.error.isError()) << response.error.detail;
    EXPECT_EQ(response.statusCode, 200);
    const auto answer = nlohmann::json::parse(response.body);
    EXPECT_EQ(answer["status"], 0);
    ASSERT_EQ(answer["receipt"]["in_app"].size(), 3000u);
    // The last entry reads back, so the body was not cut short.
    EXPECT_EQ(answer["receipt"]["in_app"][2999]["transaction_id"], big.entries[2999].transactionIdentifier);
}

TEST_F(ReceiptServiceHttpTest, ASlowServiceHoldsItsAnswerAndARefusingOneClosesTheConnection) {
    purchase("QVP_61");
    const std::string body = bodyFor(appReceiptBytes());

    // With a delay set the server holds the reply until it is released.
    shared->setDelay(60);
    net::HttpResponse slow;
    bool done = false;
    client.post(server.url("/verifyReceipt"), {}, body, [&](net::HttpTask&, const net::HttpResponse& r) {
        slow = r;
        done = true;
    });
    // Waiting until the server has the request shows the reply is held, not merely unsent.
    ASSERT_TRUE(server.waitForRequestsFor("/verifyReceipt", 1, 20.0));
    runUntilIdle();
    EXPECT_FALSE(done);  // still held
    server.releaseHeldReplies();
    ASSERT_TRUE(loop().runUntil([&] { return done; }, 20.0));
    EXPECT_EQ(nlohmann::json::parse(slow.body)["status"], 0);

    shared->setDelay(0);
    shared->setRefusing(true);
    const auto refused = post(body);
    EXPECT_TRUE(refused.error.isError());
    // A refused connection gives a transport error and no HTTP status.
    EXPECT_EQ(refused.statusCode, 0);

    shared->setRefusing(false);
    // Once refusal is cleared, normal answers return.
    EXPECT_EQ(nlohmann::json::parse(post(body).body)["status"], 0);
}
