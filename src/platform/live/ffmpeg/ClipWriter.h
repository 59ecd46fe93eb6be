#pragma once

#include <string>

#include "live/SyntheticClip.h"

namespace livevideo {

// What SyntheticClip::write does, inside the media module: encodes the synthetic picture (with
// silence) into an FLV file as fast as it encodes.
class ClipWriter {
public:
    static bool write(const std::string& path, const SyntheticClip::Options& options, std::string& error);
};

}  // namespace livevideo
