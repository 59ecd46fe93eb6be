/*
 * Maps one kind of gift and its count; the summary and the wallet list both use this mapping.
 */
#include "models/live/GiftRecord.h"

namespace live {

void GiftRecord::describe(foundation::ModelMapper::Fields<GiftRecord>& f) {
    f.field("giftName", &GiftRecord::giftName);
    f.field("giftUrl", &GiftRecord::giftUrl);
    f.field("giftId", &GiftRecord::giftId);
    f.field("giftCount", &GiftRecord::giftCount);
}

}  // namespace live
