#include "shell/AppImageLoader.h"

#include "foundation/Settings.h"
#include "webimage/HttpImageFetcher.h"
#include "webimage/WebImageLoader.h"

namespace shell {

namespace {
// Never destroyed: the loader may be in use until the process ends, and its fetcher must not
// be torn down after the run loop it posts to.
std::shared_ptr<webimage::WebImageLoader>& slot() {
    static auto* loader = new std::shared_ptr<webimage::WebImageLoader>();
    return *loader;
}
}  // namespace

std::shared_ptr<webimage::WebImageLoader> AppImageLoader::shared() {
    auto& loader = slot();
    if (!loader) {
        webimage::WebImageLoader::Options options;
        const std::string dataDir = foundation::Settings::shared().get("data.dir");
        if (!dataDir.empty()) options.diskCacheDirectory = dataDir + "/images";
        loader = std::make_shared<webimage::WebImageLoader>(
            std::make_shared<webimage::HttpImageFetcher>(), nullptr, options);
    }
    return loader;
}

std::shared_ptr<webimage::WebImageLoader> AppImageLoader::existing() { return slot(); }

void AppImageLoader::setShared(std::shared_ptr<webimage::WebImageLoader> loader) {
    slot() = std::move(loader);
}

void AppImageLoader::reset() {
    slot().reset();
}

}  // namespace shell
