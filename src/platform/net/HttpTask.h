#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace net {

class HttpTransferEngine;
class HttpTask;
struct HttpResponse;

// Called once on the main run loop when a task ends (reply, error or
// cancellation).
using HttpTaskCompletion = std::function<void(HttpTask& task, const HttpResponse& response)>;
// Called on the main run loop as the request body goes out; fraction 0..1,
// never decreasing.
using HttpTaskProgress = std::function<void(HttpTask& task, double fraction)>;
// Called on the network thread with a finished exchange, before its completion is posted: the
// part of reading the reply that needs no main loop (its JSON, the models in it). What it returns
// reaches the completion as HttpResponse::readResult, unless the task was cancelled by then (the
// completion of a cancelled task gets none). It must not touch main-loop state or its caller's
// objects: it may run after they are gone. It does not run once the process has begun to exit
// (foundation::ExitGate), so a completion must cope with a reply that has no reading.
using HttpResponseReader = std::function<std::shared_ptr<const void>(const HttpResponse& response)>;

// Handle of one request started by HttpSessionClient. Shared: the client
// keeps it while the request is in flight, callers may keep it as long as
// they like (it holds no reference to the client).
//
// States: Running from the start; cancel() moves it to Cancelling; it becomes
// Completed once its completion has been delivered. A cancelled task stays
// Cancelling while its completion runs, so the completion can tell a
// cancellation from a failure by looking at the task.
// Always owned by a shared_ptr (the engine makes it so): a completion may take the task's
// handle with shared_from_this().
class HttpTask : public std::enable_shared_from_this<HttpTask> {
public:
    enum class State { Running, Cancelling, Completed };

    HttpTask(const HttpTask&) = delete;
    HttpTask& operator=(const HttpTask&) = delete;

    // Unique within the process.
    uint64_t identifier() const { return id_; }
    const std::string& url() const { return url_; }
    State state() const { return state_.load(); }
    // True once cancel() took effect (also after completion).
    bool wasCancelled() const { return cancelled_.load(); }
    // HTTP status of the reply, 0 while (or when) there is none.
    int statusCode() const { return status_.load(); }

    // Thread-safe. A running task stops and its completion reports
    // HttpError::Cancelled, even when the reply had already arrived but had
    // not yet been delivered. No effect on a task that is cancelling or
    // completed.
    void cancel();

private:
    friend class HttpTransferEngine;

    HttpTask(uint64_t id, std::string url, std::weak_ptr<HttpTransferEngine> engine);

    // Running -> Cancelling; false if the task was not running.
    bool markCancelling();
    void markCompleted() { state_.store(State::Completed); }
    void setStatusCode(int status) { status_.store(status); }

    const uint64_t id_;
    const std::string url_;
    const std::weak_ptr<HttpTransferEngine> engine_;
    std::atomic<State> state_{State::Running};
    std::atomic<bool> cancelled_{false};
    std::atomic<int> status_{0};
};

}  // namespace net
