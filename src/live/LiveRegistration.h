#pragma once

#include <vector>

#include "foundation/ObservationToken.h"

// What the live rooms give the app, registered once before the first screen by the composition
// root (app/AppRegistration): the room entry module (RoomEntrySeam and its push observers, whose
// tokens registerAll() returns for the app to keep), the host screen of the publish menu and of
// a grabbed want order, and the room's own hooks (task flows, dialogs, lines, gifts, toolbar).
// resetAll() takes out what registerAll() put in. Main thread only.
namespace live {

class LiveRegistration {
public:
    LiveRegistration() = delete;

    [[nodiscard]] static std::vector<foundation::ObservationToken> registerAll();
    static void resetAll();
};

}  // namespace live
