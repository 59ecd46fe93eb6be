/*
 * Maps a user's main-page reply to JSON; levelInfo is a nested LevelInfo object and tags stay raw
 * JSON.
 */
#include "models/shell/UserMainPageData.h"

namespace shell {

void UserMainPageData::describe(foundation::ModelMapper::Fields<UserMainPageData>& f) {
    f.field("charm", &UserMainPageData::charm);
    f.field("levelInfo", &UserMainPageData::levelInfo);
    f.field("honour", &UserMainPageData::honour);
    f.field("account", &UserMainPageData::account);
    f.field("nickName", &UserMainPageData::nickName);
    f.field("gender", &UserMainPageData::gender);
    f.field("tags", &UserMainPageData::tags);
    f.field("area", &UserMainPageData::area);
    // age is a number here, while UserInfo keeps age as text.
    f.field("age", &UserMainPageData::age);
    f.field("constellation", &UserMainPageData::constellation);
    f.field("hobby", &UserMainPageData::hobby);
    // The key is "signLine", not the "sigLine" of the user summary, so the two records do not
    // share this key.
    f.field("signLine", &UserMainPageData::signLine);
    f.field("publishScore", &UserMainPageData::publishScore);
    f.field("receivingScore", &UserMainPageData::receivingScore);
}

}  // namespace shell
