/*
 * Encodes a clip frame by frame. It opens a StreamEncoder on the file, renders a SyntheticPicture
 * for each frame time, then writes that frame and silence up to the next frame's time, and
 * finishes the file. Any failure stops the loop and copies the encoder's error into `error`.
 */
#include "live/ffmpeg/ClipWriter.h"

#include <cmath>

#include "live/SyntheticPicture.h"
#include "live/ffmpeg/StreamEncoder.h"

namespace livevideo {

bool ClipWriter::write(const std::string& path, const SyntheticClip::Options& options, std::string& error) {
    StreamEncoder::Settings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.fps = options.fps;
    // The key frame interval is set to the frame rate, e.g. 20 at 20 fps.
    settings.keyFrameInterval = options.fps;
    settings.statesLength = options.statesLength;
    StreamEncoder encoder;
    // The "file:" prefix makes the path a plain file output.
    if (!encoder.open("file:" + path, settings)) {
        error = encoder.error();
        return false;
    }
    // The picture's sides are rounded down to even numbers, e.g. 361 becomes 360.
    SyntheticPicture picture(options.width & ~1, options.height & ~1);
    // Two seconds at 20 fps gives lround(40) = 40 frames.
    const auto frames = static_cast<long>(std::lround(options.seconds * options.fps));
    for (long i = 0; i < frames; ++i) {
        SyntheticPicture::Scene scene;
        scene.seconds = static_cast<double>(i) / options.fps;
        scene.wallTime = 1767225600 + scene.seconds;  // 2026-01-01 00:00 UTC onwards
        // With 40 frames, frames 0 to 19 are front and 20 to 39 are back.
        scene.frontCamera = i < frames / 2;
        scene.label = options.label;
        picture.render(scene);
        if (!encoder.writeVideo(picture.bgrx(), picture.stride(), i) ||
            !encoder.writeSilenceUntil(static_cast<double>(i + 1) / options.fps)) {
            error = encoder.error();
            return false;
        }
    }
    // finish() completes the file; a failure here still fails the whole write.
    if (!encoder.finish()) {
        error = encoder.error();
        return false;
    }
    return true;
}

}  // namespace livevideo
