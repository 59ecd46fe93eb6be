#pragma once

#include <string>

namespace livevideo {

// Writes the publisher's synthetic picture (with silence) as an FLV file, as fast as it
// encodes: test and benchmark material for the player. The camera is the front one for the
// first half and the back one for the second. The encoding is the media module's (see
// LiveMediaModule), which the first call opens.
class SyntheticClip {
public:
    struct Options {
        double seconds = 2;
        int width = 360;
        int height = 640;
        int fps = 20;
        std::string label;
        // Off: the file's header states neither its duration nor its size, as a recorded live
        // stream's does (players then learn the length from the transport, if at all).
        bool statesLength = true;
    };

    // False, with `error` filled, when the file cannot be written or the media module cannot be
    // opened. Any thread.
    static bool write(const std::string& path, const Options& options, std::string& error);
};

}  // namespace livevideo
