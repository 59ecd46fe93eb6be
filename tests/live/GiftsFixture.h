#pragma once

// The room's gift feature on top of the overlay fixture: the gift hooks filled as the
// registration fills them, a recording double behind the recharge seam, and helpers to open
// the panel from the viewer's toolbar and the received-gifts sheet from the host's.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RoomOverlayFixture.h"
#include "foundation/Bundle.h"
#include "foundation/FileUtil.h"
#include "live/GiftAlertView.h"
#include "live/GiftBottomView.h"
#include "live/GiftView.h"
#include "live/ReceivedGiftsAlert.h"
#include "live/RoomGifts.h"
#include "shell/RechargeSeam.h"
#include "support/TouchDriver.h"
#include "support/WidgetFinder.h"
#include "ui/AlertPresenter.h"
#include "ui/Label.h"
#include "ui/ToastView.h"
#include "webimage/FakeImageFetcher.h"

namespace giftstest {

// The recharge pop-up: keeps the callbacks it was given; tests run them as the store would.
class RechargePopUpDouble : public live::RechargePopUp {
public:
    explicit RechargePopUpDouble(const ui::Rect& frame) : live::RechargePopUp(frame) {}
    void beginBuy(Block begin, Block success, Block failure) override {
        begin_ = std::move(begin);
        success_ = std::move(success);
        failure_ = std::move(failure);
    }
    void begin() const { if (begin_) begin_(); }
    void succeed() const { if (success_) success_(); }
    void fail() const { if (failure_) failure_(); }

private:
    Block begin_;
    Block success_;
    Block failure_;
};

// The shipped catalogue's gifts, in server order: "玫瑰花" (id 1) first, "城堡" (id 9) last.
inline constexpr std::size_t kShippedGifts = 9;
inline constexpr const char* kShippedBalance = "1280";
inline const std::vector<std::string> kFixturePictures = {
    "gift-rose", "gift-heart", "gift-candy", "gift-kiss",    "gift-ring",   "gift-car",
    "gift-yacht", "gift-plane", "gift-castle", "avatar-demo", "avatar-host1", "avatar-host2"};

class GiftsTest : public roomtest::RoomOverlayTest {
protected:
    void SetUp() override {
        RoomOverlayTest::SetUp();
        live::RoomGifts::fillHooks();
        // The registrations filled the seam with the wallet's pop-up; these tests start from an
        // unfilled seam and fill it with what they need.
        live::RechargeSeam::reset();
    }
    void TearDown() override {
        live::RechargeSeam::reset();
        RoomOverlayTest::TearDown();
    }

    // Fills the seam with a pop-up double; popUps() are the ones made.
    void fillRechargeSeam() {
        live::RechargeSeam::setPopUpFactory([this](const ui::Rect& frame) {
            auto popUp = foundation::Object::create<RechargePopUpDouble>(frame);
            popUps_.push_back(popUp);
            return popUp;
        });
    }
    const std::vector<std::shared_ptr<RechargePopUpDouble>>& popUps() const { return popUps_; }
    void forgetPopUps() { popUps_.clear(); }

    // The viewer's gift button, the catalogue and the balance answered: the panel on screen.
    std::shared_ptr<live::GiftAlertView> openPanel(const std::shared_ptr<live::TovuLiveAnchorView>& overlay) {
        overlay->toolBarClick(live::TovuLiveAnchorView::kGiftButton);
        EXPECT_TRUE(awaitReplies(server.requestCount())) << "the catalogue";
        EXPECT_TRUE(awaitReplies(server.requestCount())) << "the balance";
        settle();
        return shownPanel(*overlay);
    }
    static std::shared_ptr<live::GiftAlertView> shownPanel(const live::TovuLiveAnchorView& overlay) {
        const auto& slot = overlay.notiAlertController();
        return slot ? std::dynamic_pointer_cast<live::GiftAlertView>(slot->contentView()) : nullptr;
    }
    // A tap on the panel's send button, its request answered.
    void tapSend(const live::GiftAlertView& panel) {
        ASSERT_TRUE(qvtest::TouchDriver::tap(panel.bottomView()->sendButton()));
        ASSERT_TRUE(awaitReplies(server.requestCount()));
    }
    void tapTile(const live::GiftAlertView& panel, std::size_t index) {
        ASSERT_TRUE(qvtest::TouchDriver::tap(panel.tile(index))) << "tile " << index;
    }
    // "飞机" (tile 7, dearer than the shipped balance) selected and sent, the server refusing it
    // for a short balance: the toast the room screen shows (null: none).
    std::shared_ptr<ui::ToastView> sendRefusedPlane(const live::GiftAlertView& panel,
                                                    const std::shared_ptr<ui::View>& roomView) {
        tapTile(panel, 7);
        EXPECT_TRUE(panel.selectGift() && panel.selectGift()->name == "飞机");
        server.replyOnce(api("/confined/sendGift"), refused(kShortBalance));
        tapSend(panel);
        return qvtest::WidgetFinder::lastToast(roomView);
    }
    static constexpr const char* kShortBalance = "余额不足，请充值";
    // The bodies of the sends so far.
    std::vector<nlohmann::json> sends() const {
        std::vector<nlohmann::json> bodies;
        for (const auto& request : requestsTo("/confined/sendGift")) bodies.push_back(nlohmann::json::parse(request.body));
        return bodies;
    }

    // The gift pictures and avatars load from the shipped fixture files.
    void servePictures() {
        for (const auto& name : kFixturePictures) {
            const auto path = foundation::Bundle::main().pathForResource(name, "png", "fixtures");
            const auto bytes = path ? foundation::FileUtil::readFile(*path) : std::nullopt;
            ASSERT_TRUE(bytes) << name;
            images().script(server.baseUrl() + "/images/" + name + ".png",
                            {webimage::FakeImageFetcher::Behavior::Succeed, *bytes, 0});
        }
    }

private:
    std::vector<std::shared_ptr<RechargePopUpDouble>> popUps_;
};

}  // namespace giftstest
