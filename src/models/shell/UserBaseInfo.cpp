/*
 * Maps the user summary's fields to JSON. These keys are shared by profiles and room lines alike.
 */
#include "models/shell/UserBaseInfo.h"

namespace shell {

void UserBaseInfo::describe(foundation::ModelMapper::Fields<UserBaseInfo>& f) {
    f.field("userId", &UserBaseInfo::userId);
    f.field("sigLine", &UserBaseInfo::sigLine);
    f.field("gender", &UserBaseInfo::gender);
    f.field("name", &UserBaseInfo::name);
    f.field("avatar", &UserBaseInfo::avatar);
    f.field("level", &UserBaseInfo::level);
    f.field("location", &UserBaseInfo::location);
    f.field("uno", &UserBaseInfo::uno);
    f.field("txIdentifier", &UserBaseInfo::txIdentifier);
    f.field("followingCount", &UserBaseInfo::followingCount);
    f.field("followerCount", &UserBaseInfo::followerCount);
    f.field("isFollowed", &UserBaseInfo::isFollowed);
    // text and type share this mapping with the profile keys, so a room line's JSON also carries
    // the sender's summary.
    f.field("text", &UserBaseInfo::text);
    f.field("type", &UserBaseInfo::type);
}

}  // namespace shell
