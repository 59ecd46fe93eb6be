/*
 * Fills the overlay's sendGift hook and turns each gift notice into a full-screen animation plus
 * one counted banner step. The overlay's giftDictionary holds one GiftModel per sender-and-gift
 * key while that key's banner runs, and the banner's end removes the entry.
 */
#include "live/RoomGiftNotices.h"

#include <memory>
#include <string>

#include "live/AnimOperationManager.h"
#include "live/FullScreenGifView.h"
#include "live/GiftModel.h"
#include "live/TovuLiveAnchorView.h"
#include "models/shell/SystemContent.h"

namespace live {

void RoomGiftNotices::install() { TovuLiveAnchorView::hooks().sendGift = &RoomGiftNotices::sendGift; }

void RoomGiftNotices::sendGift(TovuLiveAnchorView& overlay, const shell::SystemContent& content) {
    // A torn-down overlay gets no animations and no banner.
    if (overlay.isTornDown()) return;
    auto self = overlay.sharedSelf<TovuLiveAnchorView>();
    if (content.giftId.value_or("") != kBannerOnlyGiftId) FullScreenGifView::starGifWithModel(content, self);

    auto& manager = overlay.manager();
    manager.setParentView(self);
    // Sender id then gift id, with a missing one as empty: user "u1" and gift "g2" give "u1g2".
    const std::string key = content.userId.value_or("") + content.giftId.value_or("");
    auto& dictionary = overlay.giftDictionary();
    std::shared_ptr<GiftModel> model;
    if (auto it = dictionary.find(key); it != dictionary.end()) {
        // A repeat while the banner runs raises that model's count instead of starting another
        // model.
        model = it->second;
        ++model->giftCount;
    } else {
        model = GiftModel::fromNotice(content);
        dictionary[key] = model;
    }
    std::weak_ptr<TovuLiveAnchorView> weakOverlay = self;
    std::weak_ptr<GiftModel> weakModel = model;
    // Both are held weakly, so an ended banner keeps neither the overlay nor the model alive.
    manager.animWithUserID(key, model, [weakOverlay, weakModel, key](bool, std::int64_t) {
        auto room = weakOverlay.lock();
        if (!room) return;
        // Only the model this banner counted: a newer one under the key stays.
        auto& entries = room->giftDictionary();
        if (auto it = entries.find(key); it != entries.end() && it->second == weakModel.lock()) entries.erase(it);
    });
}

}  // namespace live
