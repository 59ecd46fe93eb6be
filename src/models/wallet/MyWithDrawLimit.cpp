/*
 * Pairs the two withdrawal-limit keys, todayCashCount and cashCount, with same-named members.
 */
#include "models/wallet/MyWithDrawLimit.h"

namespace wallet {

void MyWithDrawLimit::describe(foundation::ModelMapper::Fields<MyWithDrawLimit>& f) {
    f.field("todayCashCount", &MyWithDrawLimit::todayCashCount);
    f.field("cashCount", &MyWithDrawLimit::cashCount);
}

}  // namespace wallet
