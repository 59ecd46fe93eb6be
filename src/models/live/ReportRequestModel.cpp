/*
 * Binds the reported user's id and the reason to the keys a report request uses.
 */
#include "models/live/ReportRequestModel.h"

namespace live {

void ReportRequestModel::describe(foundation::ModelMapper::Fields<ReportRequestModel>& f) {
    f.field("personId", &ReportRequestModel::personId);
    f.field("reason", &ReportRequestModel::reason);
}

}  // namespace live
