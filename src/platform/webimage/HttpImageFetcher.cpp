/*
 * Turns each fetch into a GET through client_ and keeps the task under its id in tasks_ until it
 * completes or is cancelled. The completion removes its own entry first, returns at once for a
 * cancelled task, and otherwise maps the response to a FetchResult.
 */
#include "webimage/HttpImageFetcher.h"

#include <utility>

#include "net/HttpRequest.h"
#include "net/HttpResponse.h"
#include "net/HttpTask.h"

namespace webimage {

HttpImageFetcher::HttpImageFetcher() : HttpImageFetcher(Options{}) {}

HttpImageFetcher::HttpImageFetcher(Options options) : options_(options) {
    net::HttpSessionClient::Options clientOptions;
    clientOptions.timeoutSeconds = options_.timeoutSeconds;
    client_ = std::make_unique<net::HttpSessionClient>(clientOptions);
}

HttpImageFetcher::~HttpImageFetcher() {
    // The client goes first (declared last), so no completion can reach a
    // half-destroyed fetcher.
    client_.reset();
}

std::uint64_t HttpImageFetcher::fetch(const std::string& url, Callback callback) {
    // Ids start at 1 and only grow, so 0 is never handed out.
    const std::uint64_t id = nextId_++;
    net::HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.headers = net::HttpHeaders{{"Accept", "image/*"}};
    auto task = client_->start(std::move(request), [this, id, callback = std::move(callback)](
                                                       net::HttpTask& task, const net::HttpResponse& response) {
        tasks_.erase(id);
        if (task.wasCancelled()) return;
        FetchResult result;
        // The checks run in order and the first failure wins: a 404 with an empty body reports
        // "HTTP status 404", and a body of exactly maxBytes is still accepted.
        if (response.error.isError()) {
            result.error = response.error.description.empty() ? "The request failed." : response.error.description;
        } else if (response.statusCode < 200 || response.statusCode > 299) {
            result.error = "HTTP status " + std::to_string(response.statusCode);
        } else if (response.body.empty()) {
            result.error = "Empty reply";
        } else if (response.body.size() > options_.maxBytes) {
            result.error = "Image too large";
        } else {
            result.ok = true;
            result.bytes = response.body;
        }
        callback(std::move(result));
    });
    tasks_[id] = std::move(task);
    return id;
}

void HttpImageFetcher::cancel(std::uint64_t id) {
    auto it = tasks_.find(id);
    if (it == tasks_.end()) return;
    it->second->cancel();
    // Erased here rather than left to the completion, so inFlightCount() drops at once and a
    // second cancel(id) finds nothing.
    tasks_.erase(it);
}

}  // namespace webimage
