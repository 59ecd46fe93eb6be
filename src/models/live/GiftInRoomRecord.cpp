/*
 * Maps a gift received in the room; its amount reads from "count", unlike GiftRecord's
 * "giftCount", and iconUrl is a full address.
 */
#include "models/live/GiftInRoomRecord.h"

namespace live {

void GiftInRoomRecord::describe(foundation::ModelMapper::Fields<GiftInRoomRecord>& f) {
    f.field("name", &GiftInRoomRecord::name);
    f.field("userId", &GiftInRoomRecord::userId);
    f.field("giftName", &GiftInRoomRecord::giftName);
    f.field("avatar", &GiftInRoomRecord::avatar);
    f.field("iconUrl", &GiftInRoomRecord::iconUrl);
    f.field("giftId", &GiftInRoomRecord::giftId);
    f.field("sendDate", &GiftInRoomRecord::sendDate);
    f.field("count", &GiftInRoomRecord::count);
}

}  // namespace live
