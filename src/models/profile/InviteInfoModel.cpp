/*
 * Binds the invitation QR code image address and the promotion code to their keys.
 */
#include "models/profile/InviteInfoModel.h"

namespace profile {

void InviteInfoModel::describe(foundation::ModelMapper::Fields<InviteInfoModel>& f) {
    f.field("barcodeImageUrl", &InviteInfoModel::barcodeImageUrl);
    f.field("extendCode", &InviteInfoModel::extendCode);
}

}  // namespace profile
