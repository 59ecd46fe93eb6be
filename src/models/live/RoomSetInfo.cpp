/*
 * Lists the room-settings keys for the mapper. The one table serves both saving the settings and
 * reading them back, so both directions use the same key names.
 */
#include "models/live/RoomSetInfo.h"

namespace live {

void RoomSetInfo::describe(foundation::ModelMapper::Fields<RoomSetInfo>& f) {
    f.field("ticketPrice", &RoomSetInfo::ticketPrice);
    f.field("minRewardAmt", &RoomSetInfo::minRewardAmt);
    f.field("isTrySee", &RoomSetInfo::isTrySee);
    f.field("isAcceptTask", &RoomSetInfo::isAcceptTask);
    f.field("isShowDialog", &RoomSetInfo::isShowDialog);
    f.field("secret", &RoomSetInfo::secret);
    f.field("secretNumber", &RoomSetInfo::secretNumber);
    f.field("roomId", &RoomSetInfo::roomId);
}

}  // namespace live
