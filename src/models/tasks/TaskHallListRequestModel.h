#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"

namespace tasks {

// Request of the task hall list ("/open/getWantTaskList"): the channel and the hall's four sort
// flags, pfma (reward, "奖励"), pnew (newest, "最新"), phot (hottest, "最热") and pticket (ticket,
// "门票"), each 1 or 2. The page keys are added by the operation.
//
// A flag that was never set holds 0 and goes to the server as 1, so all four always travel;
// send forSending(), which is what the hall operation does. channelId goes only once a channel
// was chosen.
struct TaskHallListRequestModel : api::BaseRequest {
    // What an unset flag holds, and what it is sent as.
    static constexpr std::int64_t kUnset = 0;
    static constexpr std::int64_t kFirstState = 1;

    std::optional<std::string> channelId;
    std::int64_t pfma = kUnset;
    std::int64_t phot = kUnset;
    std::int64_t pnew = kUnset;
    std::int64_t pticket = kUnset;

    // A flag as the server is to read it: kFirstState while unset, else as set.
    static std::int64_t sentFlag(std::int64_t flag) { return flag == kUnset ? kFirstState : flag; }
    // A copy whose flags are as sent.
    TaskHallListRequestModel forSending() const;

    static void describe(foundation::ModelMapper::Fields<TaskHallListRequestModel>& f);
};

}  // namespace tasks
