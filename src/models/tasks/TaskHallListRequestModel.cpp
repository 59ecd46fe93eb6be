/*
 * Prepares the hall request for sending and pairs its five keys, the channel and the four sort
 * flags, with the members of the same name.
 */
#include "models/tasks/TaskHallListRequestModel.h"

namespace tasks {

TaskHallListRequestModel TaskHallListRequestModel::forSending() const {
    // A copy, so the caller's unset flags stay 0; pfma 0 and phot 2 go out as 1 and 2.
    TaskHallListRequestModel sent = *this;
    sent.pfma = sentFlag(pfma);
    sent.phot = sentFlag(phot);
    sent.pnew = sentFlag(pnew);
    sent.pticket = sentFlag(pticket);
    return sent;
}

void TaskHallListRequestModel::describe(
    foundation::ModelMapper::Fields<TaskHallListRequestModel>& f) {
    f.field("channelId", &TaskHallListRequestModel::channelId);
    f.field("pfma", &TaskHallListRequestModel::pfma);
    f.field("phot", &TaskHallListRequestModel::phot);
    f.field("pnew", &TaskHallListRequestModel::pnew);
    f.field("pticket", &TaskHallListRequestModel::pticket);
}

}  // namespace tasks
