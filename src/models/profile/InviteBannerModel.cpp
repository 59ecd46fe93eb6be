/*
 * Binds an invitation banner's image address and redirect address to their keys, both optional
 * text.
 */
#include "models/profile/InviteBannerModel.h"

namespace profile {

void InviteBannerModel::describe(foundation::ModelMapper::Fields<InviteBannerModel>& f) {
    f.field("bannerImageUrl", &InviteBannerModel::bannerImageUrl);
    f.field("redirectUrl", &InviteBannerModel::redirectUrl);
}

}  // namespace profile
