/*
 * Maps a charm rank entry by member name; charm reads into a double, while levelCount and
 * rankValue are integers.
 */
#include "models/browse/CharmUser.h"

namespace browse {

void CharmUser::describe(foundation::ModelMapper::Fields<CharmUser>& f) {
    f.field("userId", &CharmUser::userId);
    f.field("name", &CharmUser::name);
    f.field("gender", &CharmUser::gender);
    f.field("avatar", &CharmUser::avatar);
    f.field("levelCount", &CharmUser::levelCount);
    f.field("rankValue", &CharmUser::rankValue);
    f.field("charm", &CharmUser::charm);
}

}  // namespace browse
