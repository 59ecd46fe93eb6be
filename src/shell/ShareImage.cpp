/*
 * Fetches a share picture through one fetcher made on first use, and hands the caller a decoded
 * image or null. An address that is not http or https is turned down here: null is posted to the
 * main loop, so `done` never runs inside the call. Otherwise the fetcher's result goes through the
 * image loader's default decoder. setFetcher() swaps the slot that fetcher() reads, so a test
 * fetcher must be set before the fetch it should serve.
 */
#include "shell/ShareImage.h"

#include <utility>

#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "ui/Image.h"
#include "webimage/HttpImageFetcher.h"
#include "webimage/WebImageLoader.h"

namespace shell {

namespace {

// A function-local static, so the slot exists from first use; null means the next fetcher() call
// builds the HTTP fetcher.
std::shared_ptr<webimage::ImageFetcher>& fetcherSlot() {
    static std::shared_ptr<webimage::ImageFetcher> fetcher;
    return fetcher;
}

// The HTTP fetcher is built only when the slot is empty, with ShareImage's time and size bounds,
// so after setFetcher(nullptr) the next fetch gets a fresh one.
webimage::ImageFetcher& fetcher() {
    auto& slot = fetcherSlot();
    if (!slot) {
        webimage::HttpImageFetcher::Options options;
        options.timeoutSeconds = ShareImage::kTimeoutSeconds;
        options.maxBytes = ShareImage::kMaxBytes;
        slot = std::make_shared<webimage::HttpImageFetcher>(options);
    }
    return *slot;
}

}  // namespace

void ShareImage::fetch(const std::string& url, Done done) {
    if (!webimage::WebImageLoader::isFetchableUrl(url)) {
        QV_LOGF("share image %@ not fetched: not an http or https address", url);
        foundation::RunLoop::main().post([done = std::move(done)] {
            if (done) done(nullptr);
        });
        return;
    }
    // `url` is copied into the callback so the log lines can still name it after fetch() has
    // returned.
    fetcher().fetch(url, [url, done = std::move(done)](webimage::FetchResult result) {
        std::shared_ptr<ui::Image> image;
        if (result.ok) {
            image = webimage::WebImageLoader::defaultDecoder()(result.bytes);
            if (!image) QV_LOGF("share image %@ does not decode", url);
        } else {
            QV_LOGF("share image %@ not fetched: %@", url, result.error);
        }
        if (done) done(std::move(image));
    });
}

void ShareImage::setFetcher(std::shared_ptr<webimage::ImageFetcher> fetcher) { fetcherSlot() = std::move(fetcher); }

}  // namespace shell
