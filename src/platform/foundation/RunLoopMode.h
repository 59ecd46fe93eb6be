#pragma once

namespace foundation {

// Which run-loop modes a timed job fires in.
//  Default:  paused while the loop is tracking (a drag or scroll in progress).
//  Tracking: fires only while tracking.
//  Common:   fires in both.
// Plain posts always run, whatever the mode.
enum class RunLoopMode { Default, Tracking, Common };

}  // namespace foundation
