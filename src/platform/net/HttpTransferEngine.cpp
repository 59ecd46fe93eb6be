#include "net/HttpTransferEngine.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <utility>

#include "crypto/CryptoLibrary.h"
#include "foundation/ExitGate.h"
#include "foundation/RunLoop.h"
#include "foundation/Text.h"

namespace net {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Easy handles kept for later requests once theirs ended (their buffers stay allocated).
constexpr std::size_t kIdleEasyHandles = 8;

std::atomic<uint64_t> gNextTaskId{1};

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        // libcurl starts OpenSSL for its TLS: ours first, so that it runs no clean-up at exit.
        crypto::CryptoLibrary::start();
        curl_global_init(CURL_GLOBAL_DEFAULT);
    });
}

// Header names and values must not carry line breaks or NUL (a value that
// came from a server could otherwise add header lines); names must not carry
// ':' either.
std::string clean(std::string_view text, bool isName) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\r' || c == '\n' || c == '\0' || (isName && c == ':')) continue;
        out.push_back(c);
    }
    const auto first = out.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = out.find_last_not_of(" \t");
    return out.substr(first, last - first + 1);
}

bool hasHttpScheme(std::string_view url) {
    const std::string head = foundation::Text::asciiLower(url.substr(0, 8));
    return head.starts_with("http://") || head.starts_with("https://");
}

HttpError errorFor(CURLcode code, const char* buffer) {
    using Code = HttpError::Code;
    std::string detail = (buffer && *buffer) ? buffer : curl_easy_strerror(code);
    switch (code) {
        case CURLE_OK:
            return HttpError::none();
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::make(Code::TimedOut, std::move(detail));
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpError::make(Code::CannotFindHost, std::move(detail));
        case CURLE_COULDNT_CONNECT:
            return HttpError::make(Code::CannotConnect, std::move(detail));
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return HttpError::make(Code::ConnectionLost, std::move(detail));
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
            return HttpError::make(Code::SecureConnectionFailed, std::move(detail));
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return HttpError::make(Code::UnsupportedUrl, std::move(detail));
        default:
            return HttpError::make(Code::Other, std::move(detail));
    }
}

}  // namespace

struct HttpTransferEngine::Transfer {
    HttpTransferEngine* engine = nullptr;
    std::shared_ptr<HttpTask> task;
    HttpRequest request;
    HttpTaskCompletion completion;
    std::shared_ptr<const HttpTaskProgress> progress;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpResponse response;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    double lastFraction = -1.0;
    // Idle time-out: the last moment a byte moved either way.
    SteadyClock::duration timeout{};
    SteadyClock::time_point lastActivity;
    curl_off_t lastUp = 0;
    curl_off_t lastDown = 0;
    // Times libcurl was about to send the request; a second time is a re-send, which is refused.
    int sendAttempts = 0;
    bool refusedResend = false;

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user);
    static int onProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                          curl_off_t ulNow);
    static int onPrerequest(void* user, char* remoteIp, char* localIp, int remotePort,
                            int localPort);
};

std::shared_ptr<HttpTransferEngine> HttpTransferEngine::create(Config config) {
    std::shared_ptr<HttpTransferEngine> engine(new HttpTransferEngine(std::move(config)));
    engine->thread_ = std::thread([raw = engine.get()] { raw->run(); });
    return engine;
}

HttpTransferEngine::HttpTransferEngine(Config config) : config_(std::move(config)) {
    initCurlOnce();
    // Make sure the main loop exists before the network thread posts to it;
    // whichever thread first touches it becomes its main thread.
    (void)foundation::RunLoop::main();
    CURLM* multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, config_.maxConnectionsPerHost);
    multi_ = multi;
}

HttpTransferEngine::~HttpTransferEngine() {
    shutdown();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpTransferEngine::shutdown() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
        shutDown_.store(true);
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    if (thread_.joinable()) thread_.join();
    abandoned_.clear();
    keptAtExit_.clear();
    std::vector<std::shared_ptr<const void>> spent;
    std::lock_guard<std::mutex> lock(mutex_);
    live_.clear();
    spent.swap(spentReads_);
}

void HttpTransferEngine::releaseRead(std::shared_ptr<const void> read) {
    if (!read) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;  // freed here, after the lock: the thread may be gone
    // No wake-up: the thread frees it at its next turn, at the latest after its idle time-out.
    spentReads_.push_back(std::move(read));
}

std::shared_ptr<HttpTask> HttpTransferEngine::start(HttpRequest request,
                                                    HttpTaskCompletion completion,
                                                    HttpTaskProgress progress) {
    std::shared_ptr<HttpTask> task(
        new HttpTask(gNextTaskId.fetch_add(1), request.url, weak_from_this()));
    auto transfer = std::make_unique<Transfer>();
    transfer->engine = this;
    transfer->task = task;
    transfer->request = std::move(request);
    transfer->completion = std::move(completion);
    if (progress)
        transfer->progress = std::make_shared<const HttpTaskProgress>(std::move(progress));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) {
            // The client is going away: nothing will ever be delivered.
            task->markCancelling();
            task->markCompleted();
            return task;
        }
        live_.emplace(task->identifier(), task);
        commands_.push_back(Command{std::move(transfer), 0});
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return task;
}

void HttpTransferEngine::requestCancel(uint64_t taskId) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        commands_.push_back(Command{nullptr, taskId});
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpTransferEngine::cancelAll() {
    for (const auto& task : liveTasks()) task->cancel();
}

std::vector<std::shared_ptr<HttpTask>> HttpTransferEngine::liveTasks() const {
    std::vector<std::shared_ptr<HttpTask>> tasks;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pruneLocked();
        tasks.reserve(live_.size());
        for (const auto& [id, weak] : live_) {
            if (auto task = weak.lock()) tasks.push_back(std::move(task));
        }
    }
    std::sort(tasks.begin(), tasks.end(),
              [](const auto& a, const auto& b) { return a->identifier() < b->identifier(); });
    return tasks;
}

std::size_t HttpTransferEngine::liveTaskCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    pruneLocked();
    return live_.size();
}

void HttpTransferEngine::pruneLocked() const {
    // A task whose delivery was dropped unrun (tests reset the main loop)
    // is gone; forget it.
    std::erase_if(live_, [](const auto& entry) { return entry.second.expired(); });
}

void HttpTransferEngine::unregister(uint64_t taskId) {
    std::lock_guard<std::mutex> lock(mutex_);
    live_.erase(taskId);
}

// ---- network thread -------------------------------------------------------

void HttpTransferEngine::run() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    for (;;) {
        std::deque<Command> commands;
        std::vector<std::shared_ptr<const void>> spent;
        bool stop = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            commands.swap(commands_);
            spent.swap(spentReads_);
            stop = stopping_;
        }
        if (!spent.empty() && !foundation::ExitGate::run([&] { spent.clear(); })) {
            keptAtExit_.insert(keptAtExit_.end(), std::make_move_iterator(spent.begin()),
                               std::make_move_iterator(spent.end()));
            spent.clear();
        }
        if (stop) {
            for (auto& command : commands) {
                if (command.add) abandon(std::move(command.add));
            }
            break;
        }
        for (auto& command : commands) {
            if (command.add) {
                addTransfer(std::move(command.add));
            } else {
                cancelTransfer(command.cancelId);
            }
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;
            finishTransfer(easy, result);
        }
        curl_multi_poll(multi, nullptr, 0, expireIdleTransfers(), nullptr);
    }

    for (auto& [easy, transfer] : active_) {
        curl_multi_remove_handle(multi, static_cast<CURL*>(easy));
        abandon(std::move(transfer));
    }
    active_.clear();
    for (void* easy : idleEasy_) curl_easy_cleanup(static_cast<CURL*>(easy));
    idleEasy_.clear();
}

void HttpTransferEngine::abandon(std::unique_ptr<Transfer> transfer) {
    transfer->task->markCancelling();
    transfer->task->markCompleted();
    // Released by shutdown() on its own thread: the callers' closures are
    // not destroyed on the network thread.
    abandoned_.push_back(std::move(transfer));
}

void HttpTransferEngine::addTransfer(std::unique_ptr<Transfer> transfer) {
    Transfer& t = *transfer;
    if (t.task->state() != HttpTask::State::Running) {
        // Cancelled before the network thread saw it.
        HttpResponse response;
        response.error = HttpError::cancelled();
        deliver(std::move(transfer), std::move(response));
        return;
    }

    if (!hasHttpScheme(t.request.url)) {
        // libcurl would guess a scheme for "host/path"; only absolute
        // http(s) addresses are accepted.
        HttpResponse response;
        response.error = HttpError::make(HttpError::Code::UnsupportedUrl, "not an http(s) URL");
        deliver(std::move(transfer), std::move(response));
        return;
    }

    CURL* easy = nullptr;
    if (!idleEasy_.empty()) {
        easy = static_cast<CURL*>(idleEasy_.back());
        idleEasy_.pop_back();
    } else {
        easy = curl_easy_init();
    }
    if (!easy) {
        HttpResponse response;
        response.error = HttpError::make(HttpError::Code::Other, "could not create a transfer");
        deliver(std::move(transfer), std::move(response));
        return;
    }
    t.easy = easy;

    curl_easy_setopt(easy, CURLOPT_URL, t.request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &Transfer::onPrerequest);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, &t);
    if (!config_.userAgent.empty())
        curl_easy_setopt(easy, CURLOPT_USERAGENT, config_.userAgent.c_str());

    // Time-out: no byte moved for this long, whether connecting, sending or
    // waiting for the reply (checked by the loop in run()).
    const double timeout =
        t.request.timeoutSeconds > 0 ? t.request.timeoutSeconds : config_.timeoutSeconds;
    t.timeout =
        std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(timeout));
    t.lastActivity = SteadyClock::now();

    const std::string& method = t.request.method;
    if (method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(t.request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.request.body.data());
        if (method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    bool hasExpect = false;
    const auto addFields = [&](const HttpHeaders& fields) {
        for (const auto& [rawName, rawValue] : fields) {
            const std::string name = clean(rawName, true);
            if (name.empty()) continue;
            if (HttpHeaders::namesEqual(name, "Expect")) hasExpect = true;
            const std::string value = clean(rawValue, false);
            // "Name;" is how an empty field is sent; "Name:" would drop it.
            const std::string line = value.empty() ? name + ";" : name + ": " + value;
            t.headerList = curl_slist_append(t.headerList, line.c_str());
        }
    };
    if (t.request.leadingHeaders) addFields(*t.request.leadingHeaders);
    addFields(t.request.headers);
    // No "100-continue" round trip before large bodies.
    if (!hasExpect) t.headerList = curl_slist_append(t.headerList, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headerList);

    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);

    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        HttpResponse response;
        response.error = HttpError::make(HttpError::Code::Other, "could not start the transfer");
        deliver(std::move(transfer), std::move(response));
        return;
    }
    active_.emplace(easy, std::move(transfer));
}

void HttpTransferEngine::detach(Transfer& transfer) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    transfer.response.statusCode = static_cast<int>(status);
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer.easy);
}

void HttpTransferEngine::cancelTransfer(uint64_t taskId) {
    auto it = std::find_if(active_.begin(), active_.end(), [&](const auto& entry) {
        return entry.second->task->identifier() == taskId;
    });
    // Not active: either not added yet (addTransfer sees the state) or
    // already finished (the delivery sees the state).
    if (it == active_.end()) return;
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    active_.erase(it);
    detach(*transfer);
    HttpResponse response = std::move(transfer->response);
    response.error = HttpError::cancelled();
    deliver(std::move(transfer), std::move(response));
}

int HttpTransferEngine::expireIdleTransfers() {
    const auto now = SteadyClock::now();
    std::vector<void*> expired;
    auto wait = std::chrono::milliseconds(1000);
    for (const auto& [easy, transfer] : active_) {
        if (transfer->timeout <= SteadyClock::duration::zero()) continue;
        const auto deadline = transfer->lastActivity + transfer->timeout;
        if (deadline <= now) {
            expired.push_back(easy);
        } else {
            wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
        }
    }
    for (void* easy : expired) {
        auto it = active_.find(easy);
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        active_.erase(it);
        detach(*transfer);
        HttpResponse response = std::move(transfer->response);
        response.error =
            HttpError::make(HttpError::Code::TimedOut, "no data moved within the time-out");
        deliver(std::move(transfer), std::move(response));
    }
    return expired.empty() ? static_cast<int>(wait.count()) : 0;
}

void HttpTransferEngine::finishTransfer(void* easy, int curlCode) {
    auto it = active_.find(easy);
    if (it == active_.end()) return;
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    active_.erase(it);
    detach(*transfer);
    HttpResponse response = std::move(transfer->response);
    if (transfer->refusedResend) {
        response.error = HttpError::make(
            HttpError::Code::ConnectionLost,
            "the connection closed after the request went out; it is not sent again");
    } else {
        response.error = errorFor(static_cast<CURLcode>(curlCode), transfer->errorBuffer);
    }
    if (!response.error.isError() && transfer->progress && transfer->lastFraction < 1.0 &&
        !transfer->request.body.empty()) {
        // The whole body went out; make sure the caller saw the end.
        postProgress(*transfer, 1.0);
    }
    deliver(std::move(transfer), std::move(response));
}

void HttpTransferEngine::deliver(std::unique_ptr<Transfer> transfer, HttpResponse response) {
    std::shared_ptr<HttpTask> task = std::move(transfer->task);
    HttpTaskCompletion completion = std::move(transfer->completion);
    // The callers' closures are released on the main loop, not here.
    std::shared_ptr<const HttpTaskProgress> progress = std::move(transfer->progress);
    HttpResponseReader reader = std::move(transfer->request.reader);
    task->setStatusCode(response.statusCode);
    // Release the curl handle here, on the thread that owns the multi handle.
    recycle(*transfer);
    transfer.reset();
    // The reply is read here, so the main loop gets it ready to use; a task cancelled already
    // needs no reading. Once the process has begun to exit nothing is read: the reader uses
    // static objects the exit destroys (the completion, were it still to run, reads the reply).
    if (reader && !task->wasCancelled()) {
        foundation::ExitGate::run([&] { response.readResult = reader(response); });
    }
    reader = nullptr;

    std::weak_ptr<HttpTransferEngine> weak = weak_from_this();
    foundation::RunLoop::main().post([weak, task = std::move(task),
                                      completion = std::move(completion),
                                      progress = std::move(progress),  // kept only to die here
                                      response = std::move(response)]() mutable {
        {
            auto engine = weak.lock();
            if (engine) engine->unregister(task->identifier());
            if (!engine || engine->isShutDown()) {
                // The client was destroyed: its callers' closures must not run.
                task->markCancelling();
                task->markCompleted();
                return;
            }
        }
        const bool cancelled = task->wasCancelled() || response.error.isCancelled();
        if (cancelled) {
            task->markCancelling();
            response.error = HttpError::cancelled();
            // Read before the cancel came: it is not what the completion is told.
            response.readResult.reset();
        } else {
            task->markCompleted();
        }
        if (completion) completion(*task, response);
        task->markCompleted();
        if (response.readResult) {
            if (auto engine = weak.lock()) engine->releaseRead(std::move(response.readResult));
        }
    });
}

void HttpTransferEngine::recycle(Transfer& transfer) {
    if (!transfer.easy) return;
    // After the reset the handle holds no pointer into the transfer (callbacks, error buffer,
    // header list), which is freed next.
    curl_easy_reset(transfer.easy);
    if (idleEasy_.size() < kIdleEasyHandles) {
        idleEasy_.push_back(transfer.easy);
    } else {
        curl_easy_cleanup(transfer.easy);
    }
    transfer.easy = nullptr;
}

void HttpTransferEngine::postProgress(Transfer& transfer, double fraction) {
    transfer.lastFraction = fraction;
    std::weak_ptr<HttpTransferEngine> weak = weak_from_this();
    foundation::RunLoop::main().post(
        [weak, task = transfer.task, progress = transfer.progress, fraction] {
            {
                auto engine = weak.lock();
                if (!engine || engine->isShutDown()) return;
            }
            if (task->state() != HttpTask::State::Running) return;
            (*progress)(*task, fraction);
        });
}

std::size_t HttpTransferEngine::Transfer::onBody(char* data, std::size_t size, std::size_t count,
                                                 void* user) {
    auto* t = static_cast<Transfer*>(user);
    t->response.body.append(data, size * count);
    t->lastActivity = SteadyClock::now();
    return size * count;
}

std::size_t HttpTransferEngine::Transfer::onHeader(char* data, std::size_t size, std::size_t count,
                                                   void* user) {
    auto* t = static_cast<Transfer*>(user);
    t->lastActivity = SteadyClock::now();
    std::string_view line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new status line: an interim (1xx) reply's fields do not count.
        t->response.headers = HttpHeaders();
        return size * count;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return size * count;
    std::string name(line.substr(0, colon));
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    t->response.headers.add(std::move(name), std::string(value));
    return size * count;
}

int HttpTransferEngine::Transfer::onProgress(void* user, curl_off_t /*dlTotal*/, curl_off_t dlNow,
                                             curl_off_t ulTotal, curl_off_t ulNow) {
    auto* t = static_cast<Transfer*>(user);
    if (ulNow != t->lastUp || dlNow != t->lastDown) {
        t->lastUp = ulNow;
        t->lastDown = dlNow;
        t->lastActivity = SteadyClock::now();
    }
    if (!t->progress || ulTotal <= 0) return 0;
    const double fraction =
        std::clamp(static_cast<double>(ulNow) / static_cast<double>(ulTotal), 0.0, 1.0);
    // About a hundred steps at most, and always the end.
    if (fraction >= t->lastFraction + 0.01 || (fraction >= 1.0 && t->lastFraction < 1.0)) {
        t->engine->postProgress(*t, fraction);
    }
    return 0;
}

int HttpTransferEngine::Transfer::onPrerequest(void* user, char* /*remoteIp*/, char* /*localIp*/,
                                               int /*remotePort*/, int /*localPort*/) {
    auto* t = static_cast<Transfer*>(user);
    // Called each time libcurl is about to send the request. It calls again only when a reused
    // connection closed under the first attempt, to send the whole request once more on a new
    // one; by then the server may have acted on it (a withdrawal, a gift, an upload), so the
    // request fails instead and the caller decides.
    if (++t->sendAttempts == 1) return CURL_PREREQFUNC_OK;
    t->refusedResend = true;
    return CURL_PREREQFUNC_ABORT;
}

}  // namespace net
