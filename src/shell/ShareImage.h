#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace ui {
class Image;
}

namespace webimage {
class ImageFetcher;
}

namespace shell {

// The picture a share posts with (room, task, invitation shares): fetched off the main loop
// with a bounded time and size, for http and https addresses only, and decoded as the image
// loader decodes. A share goes on without a picture when there is none to be had, so the
// answer is an image or null, never an error.
//
// Main loop only.
class ShareImage {
public:
    ShareImage() = delete;

    using Done = std::function<void(std::shared_ptr<ui::Image> image)>;

    // A fetch that has not answered by then gives up.
    static constexpr double kTimeoutSeconds = 10.0;
    // A picture larger than this is not taken.
    static constexpr std::size_t kMaxBytes = 8u * 1024 * 1024;

    // Fetches the image at `url`; `done` runs once, on the main loop and on a later turn, with
    // the decoded image, or null when the address is not http or https, the fetch fails or
    // times out, or the bytes do not decode.
    static void fetch(const std::string& url, Done done);

    // Tests: another fetcher in place of the HTTP one (null: the HTTP one again, made anew).
    static void setFetcher(std::shared_ptr<webimage::ImageFetcher> fetcher);
};

}  // namespace shell
