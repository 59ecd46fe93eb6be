/*
 * Lists a channel's three keys in the order the parameter dictionary writes them; unset texts are
 * left out.
 */
#include "models/browse/ChannelRequestModel.h"

namespace browse {

void ChannelRequestModel::describe(foundation::ModelMapper::Fields<ChannelRequestModel>& f) {
    f.field("channelName", &ChannelRequestModel::channelName);
    f.field("channelIconUrl", &ChannelRequestModel::channelIconUrl);
    f.field("channelId", &ChannelRequestModel::channelId);
}

}  // namespace browse
