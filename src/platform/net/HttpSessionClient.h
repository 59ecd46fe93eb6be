#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "net/HttpHeaders.h"
#include "net/HttpRequest.h"
#include "net/HttpResponse.h"
#include "net/HttpTask.h"

namespace net {

class HttpTransferEngine;

// HTTP client over one network thread that keeps connections open and
// reuses them across requests (https included; certificates are verified).
//
// - Requests may be started from any thread; each call returns its task at
//   once and copies everything it needs, so nothing leaks between requests.
// - Completion (and upload progress) always runs on the main run loop, on a
//   later turn, never inside the call that started the request.
// - A request fails with HttpError::TimedOut after `timeoutSeconds` without
//   any progress (connecting, sending or waiting for the reply).
// - Redirects are not followed; the 3xx reply is handed back as it is.
// - Nothing is retried: a request is sent at most once. When a reused
//   connection closes after the request went out and before any reply, the
//   request fails with HttpError::ConnectionLost ("The network connection
//   was lost.") rather than reaching the server a second time.
// - Destroying the client cancels every request and joins the network
//   thread; completions of a destroyed client are never called, so they may
//   safely refer to the client or its owner.
class HttpSessionClient {
public:
    struct Options {
        double timeoutSeconds = 30.0;
        std::string userAgent = "Quenvox";
        long maxConnectionsPerHost = 6;
    };
    using Completion = HttpTaskCompletion;
    using Progress = HttpTaskProgress;

    HttpSessionClient();
    explicit HttpSessionClient(Options options);
    virtual ~HttpSessionClient();

    HttpSessionClient(const HttpSessionClient&) = delete;
    HttpSessionClient& operator=(const HttpSessionClient&) = delete;

    // POST `body` to the absolute `url` with exactly these header fields.
    // `reader`, when set, reads the exchange on the network thread first (HttpResponseReader).
    std::shared_ptr<HttpTask> post(std::string url, HttpHeaders headers, std::string body,
                                   Completion completion, HttpResponseReader reader = {});
    // Any method; `uploadProgress` reports the share of the body sent.
    std::shared_ptr<HttpTask> start(HttpRequest request, Completion completion,
                                    Progress uploadProgress = {});

    // Cancels one task (null is ignored); same as task->cancel().
    void cancel(const std::shared_ptr<HttpTask>& task);
    // Cancels every task whose completion has not run yet. Each moves to
    // Cancelling at once, so a completion that runs afterwards sees it.
    void cancelAll();

    // Tasks whose completion has not run yet, oldest first.
    std::vector<std::shared_ptr<HttpTask>> tasks() const;
    std::size_t taskCount() const;

    const Options& options() const { return options_; }

private:
    Options options_;
    std::shared_ptr<HttpTransferEngine> engine_;
};

}  // namespace net
