/*
 * Binds the two keys of a report reason to their ReportReasonModel members for the mapper.
 */
#include "models/live/ReportReasonModel.h"

namespace live {

void ReportReasonModel::describe(foundation::ModelMapper::Fields<ReportReasonModel>& f) {
    f.field("reportId", &ReportReasonModel::reportId);
    f.field("reportDes", &ReportReasonModel::reportDes);
}

}  // namespace live
