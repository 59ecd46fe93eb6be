/*
 * Binds a follow-list user's keys to FocusUser members. Text members start unset, while the
 * integer and flag members start at zero and false.
 */
#include "models/profile/FocusUser.h"

namespace profile {

void FocusUser::describe(foundation::ModelMapper::Fields<FocusUser>& f) {
    f.field("userId", &FocusUser::userId);
    f.field("avatar", &FocusUser::avatar);
    f.field("coverUrl", &FocusUser::coverUrl);
    // viewerCount is text here, unlike the integer count in LiveInfo.
    f.field("viewerCount", &FocusUser::viewerCount);
    f.field("name", &FocusUser::name);
    f.field("signLine", &FocusUser::signLine);
    f.field("gender", &FocusUser::gender);
    // The nested level object maps to shell::LevelInfo, which declares no fields of its own.
    f.field("levelInfo", &FocusUser::levelInfo);
    f.field("focusStatus", &FocusUser::focusStatus);
    f.field("live", &FocusUser::live);
    f.field("location", &FocusUser::location);
    f.field("level", &FocusUser::level);
    f.field("isFollowed", &FocusUser::isFollowed);
    f.field("canSelect", &FocusUser::canSelect);
}

}  // namespace profile
