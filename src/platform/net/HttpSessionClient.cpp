/*
 * Thin front for HttpTransferEngine: the constructor copies the options into the engine's config
 * and creates the engine, and every request, cancellation and task listing is forwarded to it.
 */
#include "net/HttpSessionClient.h"

#include <utility>

#include "net/HttpTransferEngine.h"

namespace net {

HttpSessionClient::HttpSessionClient() : HttpSessionClient(Options{}) {}

HttpSessionClient::HttpSessionClient(Options options) : options_(std::move(options)) {
    HttpTransferEngine::Config config;
    config.timeoutSeconds = options_.timeoutSeconds;
    config.userAgent = options_.userAgent;
    config.maxConnectionsPerHost = options_.maxConnectionsPerHost;
    engine_ = HttpTransferEngine::create(std::move(config));
}

// Shut down explicitly rather than left to the engine's destructor, because a task's cancel or a
// posted delivery may briefly hold the engine through a locked weak handle while the client dies.
HttpSessionClient::~HttpSessionClient() {
    engine_->shutdown();
}

std::shared_ptr<HttpTask> HttpSessionClient::post(std::string url, HttpHeaders headers,
                                                  std::string body, Completion completion,
                                                  HttpResponseReader reader) {
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.headers = std::move(headers);
    request.body = std::move(body);
    request.reader = std::move(reader);
    // post sends exactly the given fields, with no leading headers, and reports no upload
    // progress.
    return engine_->start(std::move(request), std::move(completion), {});
}

std::shared_ptr<HttpTask> HttpSessionClient::start(HttpRequest request, Completion completion,
                                                   Progress uploadProgress) {
    return engine_->start(std::move(request), std::move(completion), std::move(uploadProgress));
}

void HttpSessionClient::cancel(const std::shared_ptr<HttpTask>& task) {
    // A null task is ignored; a task already cancelling or completed is left unchanged by
    // cancel().
    if (task) task->cancel();
}

void HttpSessionClient::cancelAll() {
    engine_->cancelAll();
}

std::vector<std::shared_ptr<HttpTask>> HttpSessionClient::tasks() const {
    return engine_->liveTasks();
}

std::size_t HttpSessionClient::taskCount() const {
    return engine_->liveTaskCount();
}

}  // namespace net
