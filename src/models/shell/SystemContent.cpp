/*
 * Lists the JSON keys of a system notice's data for the model mapper. Sender and receiver pairs
 * (sUserId, sName, sAvatar and rUserId, rName, rAvatar) sit beside task fields such as taskId and
 * rewardAmt in one flat record. Each key must match the server's spelling, and "gifUrl" and
 * "giftUrl" are two distinct keys.
 */
#include "models/shell/SystemContent.h"

namespace shell {

void SystemContent::describe(foundation::ModelMapper::Fields<SystemContent>& f) {
    f.field("giftId", &SystemContent::giftId);
    f.field("roomId", &SystemContent::roomId);
    f.field("count", &SystemContent::count);
    f.field("groupId", &SystemContent::groupId);
    f.field("conHit", &SystemContent::conHit);
    f.field("name", &SystemContent::name);
    f.field("avatar", &SystemContent::avatar);
    f.field("giftUrl", &SystemContent::giftUrl);
    f.field("userId", &SystemContent::userId);
    f.field("giftName", &SystemContent::giftName);
    f.field("level", &SystemContent::level);
    f.field("gifUrl", &SystemContent::gifUrl);
    f.field("rewardSource", &SystemContent::rewardSource);
    f.field("taskId", &SystemContent::taskId);
    f.field("title", &SystemContent::title);
    f.field("content", &SystemContent::content);
    f.field("rewardAmt", &SystemContent::rewardAmt);
    // userWantTrysee is the only boolean and level and roomPersonCnt the only integers; every
    // other key maps to an optional text.
    f.field("userWantTrysee", &SystemContent::userWantTrysee);
    f.field("sUserId", &SystemContent::sUserId);
    f.field("sName", &SystemContent::sName);
    f.field("sAvatar", &SystemContent::sAvatar);
    f.field("rUserId", &SystemContent::rUserId);
    f.field("rName", &SystemContent::rName);
    f.field("rAvatar", &SystemContent::rAvatar);
    f.field("sourceAddress", &SystemContent::sourceAddress);
    f.field("roomPersonCnt", &SystemContent::roomPersonCnt);
}

}  // namespace shell
