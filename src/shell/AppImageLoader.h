#pragma once

#include <memory>

namespace webimage {
class WebImageLoader;
}

namespace shell {

// The one web image loader of the application (avatars, button images, banners), with its
// memory cache and a disk cache under the "data.dir" setting ("images" folder).
//
// Made on first use with the HTTP fetcher; start-up or a test may install another one
// (tests: a loader over the fake fetcher) and reset() drops it. Main loop only.
class AppImageLoader {
public:
    AppImageLoader() = delete;

    static std::shared_ptr<webimage::WebImageLoader> shared();
    // The installed or already made loader; null when none exists yet (nothing to clear then).
    static std::shared_ptr<webimage::WebImageLoader> existing();
    static void setShared(std::shared_ptr<webimage::WebImageLoader> loader);
    // Forgets the installed loader; the next shared() makes a fresh default one.
    static void reset();
};

}  // namespace shell
