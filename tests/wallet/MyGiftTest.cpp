// The received gifts: the grid two tiles a row with their texts and pictures, an empty answer,
// a refusal and a failure, and a tile whose gift has no picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "WalletRecordsFixture.h"
#include "api/ServerAddress.h"
#include "foundation/Bundle.h"
#include "foundation/FileUtil.h"
#include "shell/BaseViewController.h"
#include "support/ListDriver.h"
#include "support/ServerError.h"
#include "support/ViewFinder.h"
#include "ui/CollectionView.h"
#include "ui/Image.h"
#include "ui/Layer.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "wallet/GiftCollectionViewCell.h"
#include "wallet/MyGiftViewModel.h"
#include "webimage/FakeImageFetcher.h"
#include "net/JsonResponseSerializer.h"

namespace {

using qvtest::FixtureServer;
using qvtest::ListDriver;
using wallet::GiftCollectionViewCell;
using wallet::MyGiftViewController;
using namespace walletrecordstest;

class MyGiftTest : public WalletRecordsTest {
protected:
    std::shared_ptr<MyGiftViewController> openGifts(const FixtureServer::Reply& reply) {
        server.replyOnce(api(kGiftsPath), reply);
        return openOnRoot(MyGiftViewController::make(), 1);
    }
    // Each tile shown, as "<name> <count>" in reading order, with the row (its y) it sits on.
    static std::vector<std::pair<double, std::string>> tiles(const std::shared_ptr<MyGiftViewController>& screen) {
        auto shown = ListDriver::visibleItemsAs<GiftCollectionViewCell>(screen->collectionView());
        std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
            return std::pair(a->frame().minY(), a->frame().minX()) < std::pair(b->frame().minY(), b->frame().minX());
        });
        std::vector<std::pair<double, std::string>> out;
        for (const auto& tile : shown) {
            out.emplace_back(tile->frame().minY(), tile->nameLabel()->text() + " " + tile->countLabel()->text());
        }
        return out;
    }
    static std::string imageUrl(const std::string& path) { return "http://" + api::kServerHost() + path; }
};

TEST_F(MyGiftTest, FiveGiftsFillThreeRowsOfTwoTwoAndOne) {
    const std::vector<live::GiftRecord> gifts = {
        gift("玫瑰花", "/images/gift-rose.png", 12), gift("爱心", "/images/gift-heart.png", 5),
        gift("棒棒糖", "/images/gift-candy.png", 8), gift("跑车", "/images/gift-car.png", 1),
        gift("钻戒", "/images/gift-ring.png", 2)};
    auto screen = openGifts(listOf(jsonTexts(gifts)));
    EXPECT_EQ(screen->navigationItem()->title(), "我的礼物");
    EXPECT_EQ(waitingText(screen), "");
    const double width = ui::Screen::main().size().width;
    const double tileWidth = (width - 10) / 2;
    EXPECT_EQ(tiles(screen), (std::vector<std::pair<double, std::string>>{{0, "玫瑰花 X12"},
                                                                         {0, "爱心 X5"},
                                                                         {80, "棒棒糖 X8"},
                                                                         {80, "跑车 X1"},
                                                                         {160, "钻戒 X2"}}));
    const auto shown = ListDriver::visibleItemsAs<GiftCollectionViewCell>(screen->collectionView());
    ASSERT_EQ(shown.size(), 5u);
    for (const auto& tile : shown) {
        SCOPED_TRACE(tile->nameLabel()->text());
        EXPECT_EQ(tile->frame().size, (ui::Size{tileWidth, 80}));
        EXPECT_TRUE(tile->frame().minX() == 0 || tile->frame().maxX() == width) << "two a row, at the edges";
        // A clipped picture framed by one device pixel of the theme colour.
        const auto& icon = *tile->iconImageView();
        EXPECT_TRUE(icon.clipsToBounds());
        EXPECT_EQ(icon.layer()->borderWidth(), 1 / ui::Screen::main().scale());
        EXPECT_EQ(icon.layer()->borderColor(), shell::BaseViewController::themeColor());
    }
    for (const auto& g : gifts) EXPECT_EQ(awaitImageRequest(imageUrl(*g.giftUrl)), 1) << *g.giftUrl;
    // The header over the grid.
    EXPECT_EQ(screen->headerView()->frame().height(), MyGiftViewController::kHeaderHeight);
    EXPECT_EQ(screen->collectionView()->frame().minY(), screen->headerView()->frame().maxY());
    EXPECT_EQ(qvtest::ViewFinder::byText(screen->headerView(), "礼物列表").size(), 1u);
}

// A gift without a picture path asks for nothing and shows the framed icon empty; a tile reused
// from a gift with a picture shows none of it.
TEST_F(MyGiftTest, AGiftWithoutAPictureAsksForNothing) {
    auto screen = openGifts(listOf(jsonTexts(std::vector{gift("神秘礼物", std::nullopt, 4)})));
    auto shown = ListDriver::visibleItemsAs<GiftCollectionViewCell>(screen->collectionView());
    ASSERT_EQ(shown.size(), 1u);
    auto tile = shown[0];
    EXPECT_EQ(tile->nameLabel()->text(), "神秘礼物");
    EXPECT_EQ(tile->countLabel()->text(), "X4");
    EXPECT_FALSE(tile->iconImageView()->image());
    EXPECT_GT(tile->iconImageView()->layer()->borderWidth(), 0);

    // The same tile given a gift with a picture, then one with an empty path: the picture is the
    // only one ever asked, and it does not stay.
    const auto png = foundation::Bundle::main().pathForResource("gift-heart", "png", "fixtures");
    ASSERT_TRUE(png);
    const std::string heart = imageUrl("/images/gift-heart.png");
    images().script(heart, {webimage::FakeImageFetcher::Behavior::Succeed, *foundation::FileUtil::readFile(*png), 0});
    tile->configureCellWithGift(gift("爱心", "/images/gift-heart.png", 5));
    ASSERT_EQ(awaitImageRequest(heart), 1);
    ASSERT_TRUE(loop().runUntil([&] { return tile->iconImageView()->image() != nullptr; }, kWait));
    tile->configureCellWithGift(gift("神秘礼物", "", 4));
    EXPECT_FALSE(tile->iconImageView()->image()) << "nothing of the earlier gift";
    runUntilIdle();
    EXPECT_EQ(images().requests(), std::vector<std::string>{heart});
}

// An accepted empty list shows the header over an empty grid; a refusal or a failure toasts its
// message and keeps the grid as it was.
TEST_F(MyGiftTest, AnEmptyListARefusalAndAFailure) {
    auto empty = openGifts(ok(R"({"dataList":[]})"));
    EXPECT_EQ(empty->collectionView()->numberOfItemsInSection(0), 0);
    EXPECT_EQ(qvtest::ViewFinder::byText(empty->headerView(), "礼物列表").size(), 1u);
    EXPECT_EQ(toasts(empty), std::vector<std::string>{});
    empty.reset();
    releaseScreens();

    struct Case {
        const char* name;
        FixtureServer::Reply reply;
        std::string toast;
    };
    const std::vector<Case> cases = {
        {"refused", shipped(kGiftsPath, "refused"), "礼物查询失败"},
        {"failed", FixtureServer::Reply::json("down", 500), qvtest::ServerError::kText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // First load: nothing shown yet, the message toasted.
        auto screen = openGifts(c.reply);
        EXPECT_EQ(screen->collectionView()->numberOfItemsInSection(0), 0);
        EXPECT_EQ(toasts(screen), std::vector<std::string>{c.toast});
        EXPECT_EQ(waitingText(screen), "");
        advance(3);
        // Asked again over a grid that shows gifts: the grid stays.
        server.replyOnce(api(kGiftsPath), shipped(kGiftsPath));
        screen->getGift();
        ASSERT_TRUE(awaitReplies(server.requestCount()));
        settle();
        ASSERT_EQ(screen->viewModel()->giftList().size(), 5u);
        server.replyOnce(api(kGiftsPath), c.reply);
        screen->getGift();
        EXPECT_EQ(waitingText(screen), "加载中");
        ASSERT_TRUE(awaitReplies(server.requestCount()));
        settle();
        EXPECT_EQ(screen->viewModel()->giftList().size(), 5u);
        EXPECT_EQ(tiles(screen).size(), 5u);
        EXPECT_EQ(toasts(screen), std::vector<std::string>{c.toast});
        EXPECT_EQ(waitingText(screen), "");
        screen.reset();
        releaseScreens();
        advance(3);
    }
}

}  // namespace
