/*
 * Pairs each of the four job-hall keys with the member of the same name, in the order the header
 * declares them.
 */
#include "models/tasks/JobHallResponseModel.h"

namespace tasks {

void JobHallResponseModel::describe(foundation::ModelMapper::Fields<JobHallResponseModel>& f) {
    f.field("jobTitle", &JobHallResponseModel::jobTitle);
    f.field("jobDescription", &JobHallResponseModel::jobDescription);
    f.field("jobImageUrl", &JobHallResponseModel::jobImageUrl);
    f.field("jobDetailUrl", &JobHallResponseModel::jobDetailUrl);
}

}  // namespace tasks
