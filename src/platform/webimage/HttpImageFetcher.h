#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "net/HttpSessionClient.h"
#include "webimage/ImageFetcher.h"

namespace net {
class HttpTask;
}

namespace webimage {

// Fetches images with GET over an HttpSessionClient of its own (destroying
// the fetcher cancels everything and no callback runs afterwards). A reply
// counts only with a 2xx status and a non-empty body of at most maxBytes.
class HttpImageFetcher : public ImageFetcher {
public:
    struct Options {
        double timeoutSeconds = 30.0;
        std::size_t maxBytes = 32u * 1024 * 1024;
    };

    HttpImageFetcher();
    explicit HttpImageFetcher(Options options);
    ~HttpImageFetcher() override;

    std::uint64_t fetch(const std::string& url, Callback callback) override;
    void cancel(std::uint64_t id) override;

    std::size_t inFlightCount() const { return tasks_.size(); }

private:
    Options options_;
    std::map<std::uint64_t, std::shared_ptr<net::HttpTask>> tasks_;
    std::uint64_t nextId_ = 1;
    std::unique_ptr<net::HttpSessionClient> client_;  // last: destroyed first
};

}  // namespace webimage
