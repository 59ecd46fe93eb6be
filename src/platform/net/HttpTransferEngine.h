#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "net/HttpRequest.h"
#include "net/HttpResponse.h"
#include "net/HttpTask.h"

namespace net {

// The network thread behind HttpSessionClient: one libcurl multi handle
// driven by one thread, so connections to the same host are reused across
// requests. Other threads talk to it only through a locked command queue and
// curl_multi_wakeup. Results go to the main run loop.
//
// A request is never sent twice: libcurl would repeat one whose reused connection closed before
// any reply, but the server may already have acted on it, so that request fails with
// ConnectionLost instead. Easy handles are reused across requests.
//
// Internal to the net layer; use HttpSessionClient.
class HttpTransferEngine : public std::enable_shared_from_this<HttpTransferEngine> {
public:
    struct Config {
        double timeoutSeconds = 30.0;
        std::string userAgent;
        long maxConnectionsPerHost = 6;
    };

    static std::shared_ptr<HttpTransferEngine> create(Config config);
    ~HttpTransferEngine();

    HttpTransferEngine(const HttpTransferEngine&) = delete;
    HttpTransferEngine& operator=(const HttpTransferEngine&) = delete;

    // Any thread. Queues the request and returns its task at once.
    std::shared_ptr<HttpTask> start(HttpRequest request, HttpTaskCompletion completion,
                                    HttpTaskProgress progress);
    // Any thread. Called by HttpTask::cancel after the task went to Cancelling.
    void requestCancel(uint64_t taskId);
    // Any thread. Cancels every task whose completion is not yet delivered.
    void cancelAll();
    // Stops the thread and abandons every request: their completions are
    // never called. Idempotent; joins the thread. Safe from any thread other
    // than the network thread, including inside a completion (the network
    // thread never waits for the main loop).
    void shutdown();
    bool isShutDown() const { return shutDown_.load(); }

    // Tasks started whose completion has not been delivered yet.
    std::vector<std::shared_ptr<HttpTask>> liveTasks() const;
    std::size_t liveTaskCount() const;

    // Takes what a reader made of a reply once its completion has run, to be freed on the
    // network thread when it next wakes (a request, a cancel, a reply or its idle time-out):
    // freeing a page's models had cost the main loop more than the rest of its reply. Any
    // thread.
    void releaseRead(std::shared_ptr<const void> read);

private:
    struct Transfer;
    struct Command {
        std::unique_ptr<Transfer> add;
        uint64_t cancelId = 0;
    };

    explicit HttpTransferEngine(Config config);

    void run();
    void abandon(std::unique_ptr<Transfer> transfer);
    void addTransfer(std::unique_ptr<Transfer> transfer);
    void cancelTransfer(uint64_t taskId);
    void finishTransfer(void* easy, int curlCode);
    // Fails transfers idle past their time-out; returns how long the loop
    // may wait (ms) before the next one could expire.
    int expireIdleTransfers();
    void detach(Transfer& transfer);
    void deliver(std::unique_ptr<Transfer> transfer, HttpResponse response);
    // Takes the transfer's easy handle back for a later request (or frees it).
    void recycle(Transfer& transfer);
    void postProgress(Transfer& transfer, double fraction);
    void unregister(uint64_t taskId);
    void pruneLocked() const;

    const Config config_;
    void* multi_ = nullptr;
    std::thread thread_;
    std::atomic<bool> shutDown_{false};

    mutable std::mutex mutex_;
    std::deque<Command> commands_;
    // Readers' results whose completions have run (releaseRead), waiting for the network thread.
    std::vector<std::shared_ptr<const void>> spentReads_;
    bool stopping_ = false;
    mutable std::unordered_map<uint64_t, std::weak_ptr<HttpTask>> live_;

    // Network thread only (abandoned_: until shutdown() has joined it).
    std::unordered_map<void*, std::unique_ptr<Transfer>> active_;
    std::vector<std::unique_ptr<Transfer>> abandoned_;
    // Easy handles of finished transfers, reset, for the next ones.
    std::vector<void*> idleEasy_;
    // Spent reads the network thread took after the exit gate had closed: they may use static
    // objects the exit destroys, so they are kept, never freed on this thread.
    std::vector<std::shared_ptr<const void>> keptAtExit_;
};

}  // namespace net
