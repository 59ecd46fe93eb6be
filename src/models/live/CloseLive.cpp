/*
 * Maps the end-of-live summary; giftList reads as an array of GiftRecord, each mapped by its own
 * describe.
 */
#include "models/live/CloseLive.h"

namespace live {

void CloseLive::describe(foundation::ModelMapper::Fields<CloseLive>& f) {
    f.field("ticketIncome", &CloseLive::ticketIncome);
    f.field("taskIncome", &CloseLive::taskIncome);
    f.field("cashIncome", &CloseLive::cashIncome);
    f.field("giftList", &CloseLive::giftList);
}

}  // namespace live
