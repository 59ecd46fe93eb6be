/*
 * Binds a gift send's room, gift, group and counts to their keys. count and conHit are integers
 * that start at zero.
 */
#include "models/live/SendGiftRequest.h"

namespace live {

void SendGiftRequest::describe(foundation::ModelMapper::Fields<SendGiftRequest>& f) {
    f.field("roomId", &SendGiftRequest::roomId);
    f.field("giftId", &SendGiftRequest::giftId);
    f.field("groupId", &SendGiftRequest::groupId);
    f.field("count", &SendGiftRequest::count);
    f.field("conHit", &SendGiftRequest::conHit);
}

}  // namespace live
