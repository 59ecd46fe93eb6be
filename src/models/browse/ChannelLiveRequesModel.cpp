/*
 * Writes channelId and sortWay, then p and the protected size_ last as PagedRequest asks, so every
 * page requests 20 rooms.
 */
#include "models/browse/ChannelLiveRequesModel.h"

namespace browse {

void ChannelLiveRequesModel::describe(foundation::ModelMapper::Fields<ChannelLiveRequesModel>& f) {
    f.field("channelId", &ChannelLiveRequesModel::channelId);
    f.field("sortWay", &ChannelLiveRequesModel::sortWay);
    f.field("p", &ChannelLiveRequesModel::p);
    f.field("size", &ChannelLiveRequesModel::size_);
}

}  // namespace browse
