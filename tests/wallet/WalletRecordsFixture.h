#pragma once

// The tests of the prepaid account and the received gifts: the wallet home's fixture (layouts,
// shipped replies, recording doubles behind what the wallet opens) plus the shipped replies of
// their operations as standing replies, records and gifts to script pages with, the pages a
// list asked (read from the server's record) and a tap on a segment of the prepaid account.
//
//   class QMoneyTest : public walletrecordstest::WalletRecordsTest {};
//   TEST_F(QMoneyTest, ...) {
//       server.replyOnce(api(kRechargesPath), page(jsonTexts(recharges(1, 20)), true));
//       auto screen = openQMoney("1280");
//       ...
//   }

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WalletHomeFixture.h"
#include "models/live/GiftRecord.h"
#include "models/wallet/ConsumeRecord.h"
#include "models/wallet/RechargeRecord.h"
#include "support/TouchDriver.h"
#include "ui/SegmentedControl.h"
#include "wallet/MyGiftViewController.h"
#include "wallet/QVQMoneyViewController.h"
#include "webimage/FakeImageFetcher.h"

namespace walletrecordstest {

inline constexpr const char* kRechargesPath = "/confined/chargeDetail";
inline constexpr const char* kConsumesPath = "/confined/getMyConsumeRecord";
inline constexpr const char* kGiftsPath = "/confined/getRevGiftList";

// `count` recharges numbered from `first`: amount n, date "2026-11-<n>".
inline std::vector<wallet::RechargeRecord> recharges(int first, int count) {
    std::vector<wallet::RechargeRecord> list;
    for (int n = first; n < first + count; ++n) {
        wallet::RechargeRecord r;
        r.date = "2026-11-" + std::to_string(n);
        r.amount = n;
        r.typeName = "充值";
        list.push_back(r);
    }
    return list;
}

// One spending record of a type: amount, date "2026-12-<n>", the gift's picture and count.
inline wallet::ConsumeRecord consume(int n, std::int64_t typeId, std::optional<std::string> giftUrl = std::nullopt,
                                     std::optional<std::string> giftCount = std::nullopt) {
    wallet::ConsumeRecord c;
    c.dateStr = "2026-12-" + std::to_string(n);
    c.amt = n;
    c.typeId = typeId;
    c.typeName = "消费";
    c.giftUrl = std::move(giftUrl);
    c.giftCount = std::move(giftCount);
    return c;
}
// `count` gift spendings numbered from `first`.
inline std::vector<wallet::ConsumeRecord> consumes(int first, int count) {
    std::vector<wallet::ConsumeRecord> list;
    for (int n = first; n < first + count; ++n) list.push_back(consume(n, 0, "/images/gift-rose.png", "1"));
    return list;
}

inline live::GiftRecord gift(const std::string& name, std::optional<std::string> url, std::int64_t count) {
    live::GiftRecord g;
    g.giftName = name;
    g.giftUrl = std::move(url);
    g.giftId = name;
    g.giftCount = count;
    return g;
}

class WalletRecordsTest : public wallethometest::WalletHomeTest {
protected:
    void SetUp() override {
        WalletHomeTest::SetUp();
        for (const char* path : {kRechargesPath, kConsumesPath, kGiftsPath}) server.reply(api(path), shipped(path));
    }

    // An accepted unpaged list: {"dataList": [<items>]}.
    static qvtest::FixtureServer::Reply listOf(const std::vector<std::string>& items) {
        std::string joined;
        for (const auto& item : items) joined += (joined.empty() ? "" : ",") + item;
        return ok(R"({"dataList":[)" + joined + "]}");
    }
    // Waits (real time, bounded) until the image loader has asked for `url` (it looks in its disk
    // cache first, off the main loop); how many times it was asked.
    long awaitImageRequest(const std::string& url) {
        auto asked = [&] {
            const auto& all = images().requests();
            return static_cast<long>(std::count(all.begin(), all.end(), url));
        };
        loop().runUntil([&] { return asked() > 0; }, kWait);
        return asked();
    }

    // The "p" of every request to a list's path, in order.
    std::vector<std::string> pagesAsked(const std::string& path) const {
        std::vector<std::string> pages;
        for (const auto& r : requestsTo(path)) pages.push_back(bodyField(r, "p").value_or("?"));
        return pages;
    }

    // The prepaid account made with `money`, pushed over a plain root screen, its first page
    // answered.
    std::shared_ptr<wallet::QVQMoneyViewController> openQMoney(std::optional<std::string> money = "1280") {
        return openOnRoot(wallet::QVQMoneyViewController::initWithMoney(std::move(money)), 1);
    }

    // A finger on segment `index` of the account's control (nothing else is touched).
    void tapSegment(const std::shared_ptr<wallet::QVQMoneyViewController>& screen, int index) {
        const auto& control = screen->segmentedControl();
        const ui::Rect segment = control->rectForSegment(index);
        qvtest::TouchDriver::tapAt(appWindow(), control->convertPoint({segment.midX(), segment.midY()}, nullptr));
        runUntilIdle();
    }
    // Taps a segment and waits for the requests it starts (none: nothing is awaited).
    void chooseSegment(const std::shared_ptr<wallet::QVQMoneyViewController>& screen, int index,
                       std::size_t requests = 0) {
        const auto before = server.requestCount();
        tapSegment(screen, index);
        if (requests > 0) { EXPECT_TRUE(awaitReplies(before + requests)); }
        settle();
    }
};

}  // namespace walletrecordstest
