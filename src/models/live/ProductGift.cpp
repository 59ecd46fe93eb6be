/*
 * Binds the gift catalogue's JSON keys to ProductGift's members for the mapper, one field call per
 * member.
 */
#include "models/live/ProductGift.h"

namespace live {

void ProductGift::describe(foundation::ModelMapper::Fields<ProductGift>& f) {
    f.field("name", &ProductGift::name);
    f.field("iconUrl", &ProductGift::iconUrl);
    f.field("amt", &ProductGift::amt);
    f.field("id", &ProductGift::giftId).alias("giftId");
}

}  // namespace live
