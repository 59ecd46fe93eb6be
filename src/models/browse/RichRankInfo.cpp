/*
 * Maps an entry shared by the four rank lists; gender reads as text here, while CharmUser reads
 * the same key as a number.
 */
#include "models/browse/RichRankInfo.h"

namespace browse {

void RichRankInfo::describe(foundation::ModelMapper::Fields<RichRankInfo>& f) {
    f.field("name", &RichRankInfo::name);
    f.field("userId", &RichRankInfo::userId);
    f.field("avatar", &RichRankInfo::avatar);
    f.field("gender", &RichRankInfo::gender);
    f.field("useMoneyValue", &RichRankInfo::useMoneyValue);
    f.field("rankValue", &RichRankInfo::rankValue);
    f.field("isFollowed", &RichRankInfo::isFollowed);
    f.field("charmValue", &RichRankInfo::charmValue);
    f.field("followerCnt", &RichRankInfo::followerCnt);
    f.field("popularityValue", &RichRankInfo::popularityValue);
}

}  // namespace browse
