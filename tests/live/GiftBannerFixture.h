#pragma once

// Gift notices in a room: the room overlay fixture with the gift notices' hook filled (the
// app's registration is emptied by the overlay fixture); the screen fixture forgets the
// full-screen player after each test.
//
//   auto overlay = viewerOverlay();
//   sendGiftNotice("1001", "g1");          // a type-6 notice from the server, at the current time
//   EXPECT_EQ(banners(*overlay), "300:1001:X 1");

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "live/FullScreenGifView.h"
#include "live/PresentView.h"
#include "live/RoomGiftNotices.h"
#include "live/ShakeLabel.h"
#include "RoomOverlayFixture.h"
#include "support/DirectSubviews.h"
#include "ui/Label.h"
#include "ui/Layer.h"

namespace roomtest {

class GiftBannerTest : public RoomOverlayTest {
protected:
    void SetUp() override {
        RoomOverlayTest::SetUp();
        live::RoomGiftNotices::install();
    }

    // A gift notice as the server sends it; the sender's name is its user id.
    void sendGiftNotice(const std::string& userId, const std::string& giftId) {
        injectNotice("6", {{"userId", userId},
                           {"giftId", giftId},
                           {"name", userId},
                           {"giftName", "礼物" + giftId},
                           {"avatar", ""},
                           {"giftUrl", ""}});
    }

    static std::vector<std::shared_ptr<live::PresentView>> bannerViews(const ui::View& overlay) {
        return qvtest::directSubviews<live::PresentView>(overlay);
    }

    // The banners on screen, by lane: "<lane y>:<name>:<count shown>", " fading" while the fade
    // shows, joined by " | " in lane order (240 first).
    static std::string banners(const ui::View& overlay) {
        auto views = bannerViews(overlay);
        std::sort(views.begin(), views.end(), [](const auto& a, const auto& b) {
            return a->originFrame().origin.y < b->originFrame().origin.y;
        });
        std::string out;
        for (const auto& banner : views) {
            if (!out.empty()) out += " | ";
            out += std::to_string(static_cast<int>(banner->originFrame().origin.y)) + ":" +
                   banner->nameLabel()->text() + ":" + banner->skLabel()->text();
            if (banner->layer()->presentationValue("opacity").as<double>(1) < 0.999) out += " fading";
        }
        return out;
    }
};

}  // namespace roomtest
