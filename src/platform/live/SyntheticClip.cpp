/*
 * Forwards the clip request to the media module, which opens on first use.
 */
#include "live/SyntheticClip.h"

#include "live/LiveMediaModule.h"

namespace livevideo {

bool SyntheticClip::write(const std::string& path, const Options& options, std::string& error) {
    return LiveMediaModule::shared().writeClip(path, options, error);
}

}  // namespace livevideo
