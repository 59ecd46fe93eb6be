#pragma once

#include <memory>

namespace live {

// Whether a dialog button's request is out. A dialog that stays up until its request answers
// would send the request again on every further tap meanwhile (a second cancel, a second
// confirmation of a reward); its button's block asks start() and sends only on true, and the
// request's reply blocks call finish(), so a dialog kept open after a failure can send again.
// Copies share one state, like shared_ptr handles (so a const copy may start and finish it):
// the button's block and each reply block hold their own copy.
//
// Main thread only.
class PendingRequest {
public:
    // True, and the request counted as out, when none is; false while one is out.
    bool start() const;
    // Its reply came, whatever it said.
    void finish() const;

private:
    std::shared_ptr<bool> out_ = std::make_shared<bool>(false);
};

}  // namespace live
