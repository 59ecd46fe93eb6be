/*
 * Maps the task id and the want flag to their JSON keys.
 */
#include "models/tasks/CancelTaskRequest.h"

namespace tasks {

void CancelTaskRequest::describe(foundation::ModelMapper::Fields<CancelTaskRequest>& f) {
    f.field("taskId", &CancelTaskRequest::taskId);
    f.field("isWant", &CancelTaskRequest::isWant);
}

}  // namespace tasks
