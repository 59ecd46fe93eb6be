#pragma once

#include "image/Bitmap.h"

namespace livetest {

enum class CameraSide { Front, Back, Unknown };

// Which camera a decoded synthetic picture shows, from the average colour inside its marker
// block (lossy coding shifts colours a little, so it only compares blue with red).
CameraSide cameraSide(const image::Bitmap& frame);
// How many different colours the picture has (up to a cap): 1 for a flat fill.
int distinctColours(const image::Bitmap& frame);

}  // namespace livetest
