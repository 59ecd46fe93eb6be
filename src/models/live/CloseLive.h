/*
 * Holds the end-of-live summary reply: three incomes kept as text, and the list of received gift
 * kinds, each a GiftRecord.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/ModelMapper.h"
#include "models/live/GiftRecord.h"

namespace live {

// The end-of-live summary.
struct CloseLive {
    std::optional<std::string> ticketIncome;
    std::optional<std::string> taskIncome;
    std::optional<std::string> cashIncome;
    std::vector<GiftRecord> giftList;

    static void describe(foundation::ModelMapper::Fields<CloseLive>& f);
};

}  // namespace live
