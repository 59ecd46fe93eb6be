/*
 * Maps the general-content reply to JSON; rewardAmtList is bound as a raw JSON value, so its
 * entries are not parsed here.
 */
#include "models/tasks/GeneralContent.h"

namespace tasks {

void GeneralContent::describe(foundation::ModelMapper::Fields<GeneralContent>& f) {
    f.field("msg", &GeneralContent::msg);
    f.field("link", &GeneralContent::link);
    f.field("img", &GeneralContent::img);
    f.field("content", &GeneralContent::content);
    f.field("rewardAmtList", &GeneralContent::rewardAmtList);
}

}  // namespace tasks
