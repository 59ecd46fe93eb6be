/*
 * Binds the reminded host's id, name and avatar to keys of the same names.
 */
#include "models/profile/NoticeUser.h"

namespace profile {

void NoticeUser::describe(foundation::ModelMapper::Fields<NoticeUser>& f) {
    f.field("userId", &NoticeUser::userId);
    f.field("name", &NoticeUser::name);
    f.field("avatar", &NoticeUser::avatar);
}

}  // namespace profile
