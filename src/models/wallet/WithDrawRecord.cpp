/*
 * Pairs a withdrawal record's date, amount, card and status keys with same-named members.
 */
#include "models/wallet/WithDrawRecord.h"

namespace wallet {

void WithDrawRecord::describe(foundation::ModelMapper::Fields<WithDrawRecord>& f) {
    f.field("date", &WithDrawRecord::date);
    f.field("amount", &WithDrawRecord::amount);
    f.field("card", &WithDrawRecord::card);
    f.field("status", &WithDrawRecord::status);
}

}  // namespace wallet
