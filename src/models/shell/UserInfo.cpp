/*
 * Maps the signed-in user's record to JSON on top of the base summary, and turns its raw tags
 * array into tag records when asked.
 */
#include "models/shell/UserInfo.h"

namespace shell {

std::vector<TagModel> UserInfo::tagModels() const {
    // Parses tags anew on each call, so changes to the raw array show in the next call, and the
    // vector returned is a separate copy not tied to tags.
    return foundation::ModelMapper::arrayFromJson<TagModel>(tags.json());
}

void UserInfo::describe(foundation::ModelMapper::Fields<UserInfo>& f) {
    // Registered first so the summary keys come before the ones below.
    f.base<UserBaseInfo>();
    f.field("txUserSig", &UserInfo::txUserSig);
    f.field("phone", &UserInfo::phone);
    f.field("city", &UserInfo::city);
    f.field("lat", &UserInfo::lat);
    f.field("lng", &UserInfo::lng);
    f.field("videoCount", &UserInfo::videoCount);
    f.field("isHost", &UserInfo::isHost);
    f.field("birth", &UserInfo::birth);
    f.field("isRemained", &UserInfo::isRemained);
    f.field("hobby", &UserInfo::hobby);
    f.field("expandCode", &UserInfo::expandCode);
    f.field("liveCoverUrl", &UserInfo::liveCoverUrl);
    f.field("provId", &UserInfo::provId);
    f.field("provName", &UserInfo::provName);
    f.field("cityId", &UserInfo::cityId);
    f.field("cityName", &UserInfo::cityName);
    f.field("areaId", &UserInfo::areaId);
    f.field("areaName", &UserInfo::areaName);
    f.field("age", &UserInfo::age);
    f.field("constellation", &UserInfo::constellation);
    f.field("quenvoxcurrencyCount", &UserInfo::quenvoxcurrencyCount);
    f.field("cashAccountCount", &UserInfo::cashAccountCount);
    f.field("evaluateValue", &UserInfo::evaluateValue);
    // tags is bound as a raw JSON value, so its elements pass through unparsed; only tagModels()
    // turns them into records.
    f.field("tags", &UserInfo::tags);
}

}  // namespace shell
