#include "models/live/EnterChannelModel.h"

namespace live {

void EnterChannelModel::describe(foundation::ModelMapper::Fields<EnterChannelModel>& f) {
    f.field("roomId", &EnterChannelModel::roomId);
    f.field("taskId", &EnterChannelModel::taskId);
    f.field("secretNumber", &EnterChannelModel::secretNumber);
    f.field("isBuyTicket", &EnterChannelModel::isBuyTicket);
}

}  // namespace live
