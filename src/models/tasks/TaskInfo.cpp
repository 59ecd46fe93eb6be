/*
 * Pairs each of the eighteen keys of a want order with the member of the same name, in declaration
 * order. Most go to optional strings; reservationCount and state go to 64-bit integers,
 * reservationed to a bool, and tags to a vector of shell::TagModel rather than to a raw JsonValue.
 */
#include "models/tasks/TaskInfo.h"

namespace tasks {

void TaskInfo::describe(foundation::ModelMapper::Fields<TaskInfo>& f) {
    f.field("taskId", &TaskInfo::taskId);
    f.field("channelUrl", &TaskInfo::channelUrl);
    f.field("taskTitle", &TaskInfo::taskTitle);
    f.field("taskContent", &TaskInfo::taskContent);
    f.field("taskBeginDate", &TaskInfo::taskBeginDate);
    f.field("reservationCount", &TaskInfo::reservationCount);
    f.field("quenvoxAmt", &TaskInfo::quenvoxAmt);
    f.field("ticketAmt", &TaskInfo::ticketAmt);
    f.field("channelName", &TaskInfo::channelName);
    f.field("sendUserId", &TaskInfo::sendUserId);
    f.field("sname", &TaskInfo::sname);
    f.field("savatar", &TaskInfo::savatar);
    f.field("gender", &TaskInfo::gender);
    f.field("location", &TaskInfo::location);
    f.field("expectTicketIncome", &TaskInfo::expectTicketIncome);
    f.field("reservationed", &TaskInfo::reservationed);
    f.field("tags", &TaskInfo::tags);
    f.field("state", &TaskInfo::state);
}

}  // namespace tasks
