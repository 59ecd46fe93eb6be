/*
 * Maps a new want order's fields to JSON for the model mapper, keys spelled as their members.
 */
#include "models/tasks/CreateTaskOutroomRequest.h"

namespace tasks {

void CreateTaskOutroomRequest::describe(
    foundation::ModelMapper::Fields<CreateTaskOutroomRequest>& f) {
    f.field("title", &CreateTaskOutroomRequest::title);
    f.field("content", &CreateTaskOutroomRequest::content);
    f.field("rewardAmt", &CreateTaskOutroomRequest::rewardAmt);
    f.field("ticketAmt", &CreateTaskOutroomRequest::ticketAmt);
    f.field("channelId", &CreateTaskOutroomRequest::channelId);
    f.field("personId", &CreateTaskOutroomRequest::personId);
    // tags holds TagModel records, so each element is written through TagModel's own keys tagId,
    // tagName and tagIndex.
    f.field("tags", &CreateTaskOutroomRequest::tags);
    f.field("gender", &CreateTaskOutroomRequest::gender);
    f.field("which", &CreateTaskOutroomRequest::which);
    // A plain boolean, so a caller who never sets it sends false.
    f.field("isTrysee", &CreateTaskOutroomRequest::isTrysee);
}

}  // namespace tasks
