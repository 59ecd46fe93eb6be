#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace webimage {

// What a fetch brought back: the bytes, or why there are none.
struct FetchResult {
    bool ok = false;
    std::string bytes;
    std::string error;
};

// Fetches the bytes behind a URL for WebImageLoader. Implementations call
// the callback exactly once, on the main run loop, on a later turn than
// fetch() — unless the fetch is cancelled first, in which case it is never
// called.
class ImageFetcher {
public:
    using Callback = std::function<void(FetchResult result)>;

    virtual ~ImageFetcher() = default;
    // Returns an id for cancel() (never 0).
    virtual std::uint64_t fetch(const std::string& url, Callback callback) = 0;
    // Unknown or finished ids are ignored.
    virtual void cancel(std::uint64_t id) = 0;
};

}  // namespace webimage
