#pragma once

// The rank screens' fixture: a screen test with recording doubles behind the screen seams
// (another user's page, the task hall), helpers that make rank and charm entries, script their
// pages and wait for a screen's next answer.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/browse/CharmUser.h"
#include "models/browse/RichRankInfo.h"
#include "support/ScreenSeamRecorder.h"
#include "support/ScreenTest.h"
#include "support/WidgetFinder.h"
#include "ui/BlockAlertView.h"
#include "ui/LoadingHud.h"

namespace ranktest {

inline constexpr const char* kCharmPath = "/confined/getUserCharmRank";
inline constexpr const char* kFollowPath = "/confined/editFollowingStatus";

// Entry n: user "u<n>", name "用户<n>", place `rank` (n unless given), every list's value
// distinct (rich 1000 + n, charm 200 + n, fans 30 + n, popularity 4000 + n).
inline browse::RichRankInfo rankEntry(int n, std::optional<std::int64_t> rank = std::nullopt, bool followed = false) {
    browse::RichRankInfo e;
    e.userId = "u" + std::to_string(n);
    e.name = "用户" + std::to_string(n);
    e.avatar = "http://127.0.0.1/images/avatar-" + std::to_string(n) + ".png";
    e.gender = "1";
    e.useMoneyValue = 1000 + n;
    e.charmValue = 200 + n;
    e.followerCnt = 30 + n;
    e.popularityValue = 4000 + n;
    e.rankValue = rank.value_or(n);
    e.isFollowed = followed;
    return e;
}
// Entries first .. first + count - 1.
inline std::vector<browse::RichRankInfo> rankEntries(int first, int count) {
    std::vector<browse::RichRankInfo> out;
    for (int i = 0; i < count; ++i) out.push_back(rankEntry(first + i));
    return out;
}

inline browse::CharmUser charmEntry(int n, double charm = 10, std::int64_t gender = 1) {
    browse::CharmUser c;
    c.userId = "c" + std::to_string(n);
    c.name = "送礼者" + std::to_string(n);
    c.gender = gender;
    c.avatar = "http://127.0.0.1/images/charm-" + std::to_string(n) + ".png";
    c.levelCount = n;
    c.rankValue = n;
    c.charm = charm;
    return c;
}
inline std::vector<browse::CharmUser> charmEntries(int first, int count) {
    std::vector<browse::CharmUser> out;
    for (int i = 0; i < count; ++i) out.push_back(charmEntry(first + i));
    return out;
}

class RankTest : public qvtest::ScreenTest {
protected:
    void TearDown() override {
        ui::BlockAlertView::dismissAll();
        ScreenTest::TearDown();
    }

    // The next page the server answers for `path`.
    template <class T>
    void scriptPage(const std::string& path, const std::vector<T>& entries, bool hasNext = false) {
        server.replyOnce(api(path), page(jsonTexts(entries), hasNext));
    }
    // Waits until the server has answered one request more than `before`, then settles.
    void awaitOneMore(std::size_t before) {
        ASSERT_TRUE(awaitReplies(before + 1));
        settle();
    }
    // A member of the last request to `path`.
    std::optional<std::string> lastField(const std::string& path, const std::string& key) const {
        const auto requests = requestsTo(path);
        if (requests.empty()) return std::nullopt;
        return bodyField(requests.back(), key);
    }

    qvtest::ScreenSeamRecorder seams;
};

}  // namespace ranktest
