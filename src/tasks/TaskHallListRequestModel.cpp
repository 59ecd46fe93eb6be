/*
 * Lists the wire key of each field in the hall list request for the model mapper; every key is
 * spelt exactly like its member.
 */
#include "tasks/TaskHallListRequestModel.h"

namespace tasks {

void TaskHallListRequestModel::describe(
    foundation::ModelMapper::Fields<TaskHallListRequestModel>& f) {
    f.field("channelId", &TaskHallListRequestModel::channelId);
    f.field("pfma", &TaskHallListRequestModel::pfma);
    f.field("phot", &TaskHallListRequestModel::phot);
    f.field("pnew", &TaskHallListRequestModel::pnew);
    f.field("pticket", &TaskHallListRequestModel::pticket);
}

}  // namespace tasks
