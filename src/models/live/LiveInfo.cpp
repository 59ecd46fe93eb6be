/*
 * Maps a room's record one key per member; groupId is the IM group that the user card reads member
 * records from when muting.
 */
#include "models/live/LiveInfo.h"

namespace live {

void LiveInfo::describe(foundation::ModelMapper::Fields<LiveInfo>& f) {
    f.field("name", &LiveInfo::name);
    f.field("avatar", &LiveInfo::avatar);
    f.field("userId", &LiveInfo::userId);
    f.field("viewerCount", &LiveInfo::viewerCount);
    f.field("coverUrl", &LiveInfo::coverUrl);
    f.field("roomId", &LiveInfo::roomId);
    f.field("groupId", &LiveInfo::groupId);
    f.field("rtmpPullAddr", &LiveInfo::rtmpPullAddr);
    f.field("taskId", &LiveInfo::taskId);
    f.field("secret", &LiveInfo::secret);
    f.field("ticketPrice", &LiveInfo::ticketPrice);
}

}  // namespace live
