/*
 * Maps a host entry's keys one to one; living and secret read as booleans, and secret marks a room
 * that has a password.
 */
#include "models/browse/HostInfo.h"

namespace browse {

void HostInfo::describe(foundation::ModelMapper::Fields<HostInfo>& f) {
    f.field("name", &HostInfo::name);
    f.field("avatar", &HostInfo::avatar);
    f.field("userId", &HostInfo::userId);
    f.field("title", &HostInfo::title);
    f.field("coverUrl", &HostInfo::coverUrl);
    f.field("roomId", &HostInfo::roomId);
    f.field("location", &HostInfo::location);
    f.field("living", &HostInfo::living);
    f.field("secret", &HostInfo::secret);
    f.field("viewerCount", &HostInfo::viewerCount);
}

}  // namespace browse
