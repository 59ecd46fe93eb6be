/*
 * Pairs the six keys of a spending record with same-named members: amt to a double, typeId to an
 * integer, the rest to optional strings.
 */
#include "models/wallet/ConsumeRecord.h"

namespace wallet {

void ConsumeRecord::describe(foundation::ModelMapper::Fields<ConsumeRecord>& f) {
    f.field("dateStr", &ConsumeRecord::dateStr);
    f.field("amt", &ConsumeRecord::amt);
    f.field("typeId", &ConsumeRecord::typeId);
    f.field("typeName", &ConsumeRecord::typeName);
    f.field("giftUrl", &ConsumeRecord::giftUrl);
    f.field("giftCount", &ConsumeRecord::giftCount);
}

}  // namespace wallet
