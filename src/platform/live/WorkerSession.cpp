/*
 * Starts a session's run() on a worker thread that holds a shared reference.
 */
#include "live/WorkerSession.h"

#include "live/LiveWorkers.h"

namespace livevideo {

void WorkerSession::launch() {
    // shared_from_this needs an existing shared owner, which launchNew makes before calling
    // launch.
    LiveWorkers::spawn([self = shared_from_this()] { self->run(); });
}

}  // namespace livevideo
