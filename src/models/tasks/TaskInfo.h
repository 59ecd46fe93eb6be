/*
 * Holds one want order. Amounts, quenvoxAmt, ticketAmt and expectTicketIncome among them, are
 * text. reservationCount and state are integers starting at 0 and reservationed starts false, so
 * these three have no empty state: a default-built order reads as zero reservations, state 0 and
 * not reserved. tags holds typed TagModel entries.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ModelMapper.h"
#include "models/shell/TagModel.h"

namespace tasks {

// A want order as the hall, the hottest list and the own task list show it.
struct TaskInfo {
    std::optional<std::string> taskId;
    std::optional<std::string> channelUrl;
    std::optional<std::string> taskTitle;
    std::optional<std::string> taskContent;
    std::optional<std::string> taskBeginDate;
    std::int64_t reservationCount = 0;
    std::optional<std::string> quenvoxAmt;
    std::optional<std::string> ticketAmt;
    std::optional<std::string> channelName;
    std::optional<std::string> sendUserId;
    std::optional<std::string> sname;
    std::optional<std::string> savatar;
    std::optional<std::string> gender;
    std::optional<std::string> location;
    std::optional<std::string> expectTicketIncome;
    bool reservationed = false;
    std::vector<shell::TagModel> tags;
    std::int64_t state = 0;

    static void describe(foundation::ModelMapper::Fields<TaskInfo>& f);
};

}  // namespace tasks
