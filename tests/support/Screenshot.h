#pragma once

#include <string>
#include <string_view>

#include "support/ViewRef.h"
#include "ui/View.h"

namespace qvtest {

// Saves a PNG of `root` as "<dir>/<name>.png" when the environment variable
// QV_SCREENSHOT_DIR names a folder (created if missing), so a person can look
// at what a test built; otherwise does nothing. Returns the file's path, or
// "" when nothing was written.
std::string saveScreenshot(ViewRef<ui::View> root, std::string_view name, double scale = 2);

}  // namespace qvtest
