/*
 * Turns a system notice into a banner model: each missing field becomes empty text, and the count
 * starts at 1.
 */
#include "live/GiftModel.h"

#include "models/shell/SystemContent.h"

namespace live {

std::shared_ptr<GiftModel> GiftModel::fromNotice(const shell::SystemContent& content) {
    auto model = std::make_shared<GiftModel>();
    model->headImage = content.avatar.value_or("");
    model->giftImage = content.giftUrl.value_or("");
    model->name = content.name.value_or("");
    model->giftName = content.giftName.value_or("");
    model->giftCount = 1;
    return model;
}

}  // namespace live
