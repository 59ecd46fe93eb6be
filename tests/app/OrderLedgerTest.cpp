// The fixture server's record of credited store purchases: which purchase an order credits, to
// whom, and what it credits nothing for.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "fixtures/OrderLedger.h"
#include "foundation/Json.h"
#include "support/TempDir.h"

namespace {

using fixtures::OrderLedger;
using foundation::Json;

// An order body whose check reply lists these purchases (newest first) with this status.
std::string orderListing(const std::vector<std::string>& transactions, int status = 0) {
    Json inApp = Json::array();
    for (const auto& id : transactions) inApp.push_back({{"product_id", "QVP_" + id}, {"transaction_id", id}});
    const Json reply = {{"status", status}, {"receipt", {{"bundle_id", "net.quenvox.live"}, {"in_app", inApp}}}};
    return foundation::toJsonText(Json{{"jsonStr", foundation::toJsonText(reply)}, {"base64", "UkVDRUlQVA=="}});
}

// One table over one ledger: each order in turn, and what it credits.
TEST(OrderLedgerTest, EachPurchaseIsCreditedOnceToTheFirstOrderThatListsItNewestFirst) {
    struct Step {
        const char* name;
        std::string account;
        std::string body;
        std::optional<std::string> credits;  // the transaction credited
    };
    const std::vector<Step> steps = {
        {"a first purchase", "A", orderListing({"61"}), "61"},
        {"the same order again (its answer was lost)", "A", orderListing({"61"}), std::nullopt},
        {"another account's later purchase: only the new one is its", "B", orderListing({"600", "61"}), "600"},
        {"two new purchases: the newest goes first", "A", orderListing({"6480", "980", "600", "61"}), "6480"},
        {"then the one left", "A", orderListing({"6480", "980", "600", "61"}), "980"},
        {"a reply that is not valid", "A", orderListing({"1680"}, 21002), std::nullopt},
        {"a reply that is not JSON", "A", R"({"jsonStr":"not json","base64":"x"})", std::nullopt},
        {"no reply at all", "A", R"({"base64":"x"})", std::nullopt},
        {"no order at all", "A", "garbage", std::nullopt},
    };
    qvtest::TempDir dir("quenvox-order-ledger");
    const std::string file = dir.file("credits.json");
    OrderLedger ledger(file);
    std::vector<OrderLedger::Credit> expected;
    double time = 1'800'000'000;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        time += 60;
        const auto credit = ledger.take(step.account, step.body, time);
        if (step.credits) {
            expected.push_back({step.account, *step.credits, "QVP_" + *step.credits, time});
            EXPECT_EQ(credit, expected.back());
        } else {
            EXPECT_FALSE(credit);
        }
    }
    EXPECT_EQ(ledger.credits(), expected);
    EXPECT_TRUE(ledger.saved());

    // The record outlives the server.
    OrderLedger restarted(file);
    EXPECT_EQ(restarted.credits(), expected);
    EXPECT_FALSE(restarted.take("A", orderListing({"6480", "980", "600", "61"}), time));
}

}  // namespace
