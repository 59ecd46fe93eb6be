/*
 * start claims the shared flag only when it is clear; finish clears it.
 */
#include "live/PendingRequest.h"

namespace live {

bool PendingRequest::start() const {
    if (*out_) return false;
    *out_ = true;
    return true;
}

void PendingRequest::finish() const { *out_ = false; }

}  // namespace live
