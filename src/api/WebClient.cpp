#include "api/WebClient.h"

#include <any>
#include <nlohmann/json.hpp>
#include <mutex>
#include <utility>

#include "api/NotificationNames.h"
#include "api/QVAPPSingleton.h"
#include "api/ServerAddress.h"
#include "foundation/Bundle.h"
#include "foundation/Log.h"
#include "foundation/ModelMapper.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "net/JsonResponseSerializer.h"

namespace api {

namespace {

constexpr const char* kRequestFinished = "requestFinished";

struct FinishedRequest {
    WebClient::Task task;
    WebClient::RequestEnd end;
};

}  // namespace

// What a request's completion needs, in one allocation. The completion may run on the main
// loop before the starting call (on another thread) has stored the task handle, so both sides
// hold the lock for it.
struct WebClient::PendingCall {
    std::mutex mutex;
    std::weak_ptr<net::HttpTask> task;
    std::string path;
    std::string url;
    std::shared_ptr<const RequestPreamble> preamble;
    ReplyBlock success;
    ErrorBlock failure;
};

WebClient& WebClient::sharedClient() {
    // Never destroyed: requests may still be in flight while the process exits.
    static WebClient* const client = new WebClient();
    return *client;
}

WebClient::WebClient() : WebClient(Options{}) {}

WebClient::WebClient(Options options)
    : net::HttpSessionClient(std::move(options)),
      finished_(std::make_unique<foundation::NotificationCenter>()) {}

WebClient::~WebClient() = default;

std::shared_ptr<const WebClient::RequestPreamble> WebClient::requestPreamble() {
    // Requests start from any thread, so each thread keeps its own; a sign-in, a sign-out or a
    // changed setting (the version) makes the next request build it again.
    struct Kept {
        std::uint64_t session = 0;
        std::uint64_t settings = 0;
        std::shared_ptr<const RequestPreamble> preamble;
    };
    thread_local Kept kept;
    const std::uint64_t settingsNow = foundation::Settings::shared().generation();
    if (kept.preamble && kept.session == shell::QVAPPSingleton::sessionSerial() &&
        kept.settings == settingsNow) {
        return kept.preamble;
    }
    std::uint64_t serial = 0;
    const auto session = shell::QVAPPSingleton::instance().sessionAndSerial(serial);
    auto made = std::make_shared<RequestPreamble>();
    net::HttpHeaders& headers = made->headers;
    headers.add("Content-Type", "application/json");
    headers.add("deviceToken", "");
    headers.add("deviceType", "1");
    headers.add("version", foundation::Bundle::main().shortVersion());
    if (session.hasLogin()) {
        headers.add("userId", session.userId);
        headers.add("ticket", session.ticket);
        // The session the request speaks for (a guest's is empty): a refusal only ends the
        // session it was sent in.
        made->sent = SentSession{session.userId, session.ticket};
    }
    kept = Kept{serial, settingsNow, std::move(made)};
    return kept.preamble;
}

net::HttpHeaders WebClient::requestHeaders() {
    return requestPreamble()->headers;
}

namespace {

// Reads a reply on the network thread, so the main loop gets the envelope (and the models the
// mapper makes of it) ready to use. It keeps nothing of the client's.
net::HttpResponseReader replyReader(ReplyMapper mapper) {
    return [mapper = std::move(mapper)](const net::HttpResponse& response) -> std::shared_ptr<const void> {
        auto outcome = std::make_shared<WebClient::ReplyOutcome>(WebClient::interpretReply(
            response, foundation::Log::isEnabled(foundation::Log::Level::Debug)));
        if (outcome->ok && mapper) {
            outcome->envelope.mapped = std::make_shared<const std::any>(mapper(outcome->envelope));
        }
        return outcome;
    };
}

}  // namespace

WebClient::Task WebClient::requestBody(const std::string& path,
                                       const foundation::OrderedJson* parameters,
                                       ReplyRule success, ErrorBlock failure) {
    return send(path, parameters != nullptr ? dictionaryToJson(*parameters) : std::string("{}"),
                std::move(success), std::move(failure));
}

WebClient::Task WebClient::requestPage(const std::string& path, std::int64_t page,
                                       ReplyRule success, ErrorBlock failure) {
    return send(path, pageBodyText(page), std::move(success), std::move(failure));
}

WebClient::Task WebClient::send(const std::string& path, std::string body, ReplyRule success,
                                ErrorBlock failure) {
    auto preamble = requestPreamble();
    std::string url = serverUrl(path);
    // The log masks secrets in every line it writes.
    QV_LOGF("请求的url:%@ postbody%@", url, body);

    auto call = std::make_shared<PendingCall>();
    call->path = path;
    call->url = url;
    call->preamble = std::move(preamble);
    call->success = std::move(success.block);
    call->failure = std::move(failure);
    std::lock_guard<std::mutex> hold(call->mutex);
    Task task = post(std::move(url), call->preamble->headers, std::move(body),
                     [this, call](net::HttpTask& rawTask, const net::HttpResponse& response) {
                         Task handle;
                         {
                             std::lock_guard<std::mutex> lock(call->mutex);
                             handle = call->task.lock();
                         }
                         requestFinished(handle, handleCompletion(handle, rawTask, response,
                                                                  call->path, call->url,
                                                                  call->preamble->sent,
                                                                  call->success, call->failure));
                     },
                     replyReader(std::move(success.mapper)));
    call->task = task;
    return task;
}

namespace {

// The start of a reply's body for its debug line: a whole reply written out (and scrubbed) cost
// more than reading it.
std::string loggedExcerpt(const std::string& body) {
    if (body.size() <= WebClient::kLoggedReplyBytes) return body;
    std::size_t cut = WebClient::kLoggedReplyBytes;
    // Not inside a character: back to the start of the one the cut falls in.
    while (cut > 0 && (static_cast<unsigned char>(body[cut]) & 0xC0) == 0x80) --cut;
    return body.substr(0, cut) + "…[" + std::to_string(body.size()) + " bytes]";
}

}  // namespace

WebClient::ReplyOutcome WebClient::interpretReply(const net::HttpResponse& response,
                                                  bool withText) {
    static const net::JsonResponseSerializer serializer(/*removesNullKeys=*/true);
    net::JsonResponseSerializer::Result parsed = serializer.read(response);
    ReplyOutcome outcome;
    outcome.status = parsed.status;
    if (!parsed.ok) {
        outcome.errorText = std::move(parsed.error);
        return outcome;
    }
    outcome.ok = true;
    if (net::JsonResponseSerializer::isEmptyBody(response.body)) return outcome;
    if (withText) outcome.replyText = loggedExcerpt(response.body);
    // The envelope is read straight from the parser's document; `data` stays a part of it.
    if (auto envelope = foundation::ModelMapper::fromJson<ResponseContainerModel>(parsed.value)) {
        outcome.envelope = std::move(*envelope);
    }
    return outcome;
}

WebClient::ReplyOutcome WebClient::readReply(const net::HttpResponse& response,
                                             const std::string& url) {
    return readReply(response, url, nullptr);
}

WebClient::ReplyOutcome WebClient::readReply(const net::HttpResponse& response,
                                             const std::string& url, const ReplyOutcome* read) {
    const bool logsReply = foundation::Log::isEnabled(foundation::Log::Level::Debug);
    ReplyOutcome outcome = read != nullptr ? *read : interpretReply(response, logsReply);
    // The log's level may have changed since the network thread read the reply.
    if (outcome.ok && logsReply && !outcome.replyText && !net::JsonResponseSerializer::isEmptyBody(response.body)) {
        outcome.replyText = loggedExcerpt(response.body);
    }
    if (outcome.ok && logsReply) {
        QV_LOGF("%@=====debug response ==== %@ ", url, outcome.replyText);
    }
    return outcome;
}

WebClient::RequestEnd WebClient::handleCompletion(const Task& task, const net::HttpTask& rawTask,
                                                  const net::HttpResponse& response,
                                                  const std::string& path, const std::string& url,
                                                  const SentSession& sent, const ReplyBlock& success,
                                                  const ErrorBlock& failure) {
    // The reply was read on the network thread (requestBody's reader), unless it was cancelled.
    ReplyOutcome outcome =
        readReply(response, url, static_cast<const ReplyOutcome*>(response.readResult.get()));
    if (outcome.ok) {
        if (success) success(task, outcome.envelope);
        return RequestEnd::Replied;
    }

    QV_LOGF("requestBody error: %@%@", outcome.errorText, path);
    const int status = rawTask.statusCode() != 0 ? rawTask.statusCode() : response.statusCode;
    if (status == 401) {
        if (!sent.isCurrent()) {
            // Sent in a session that has ended since (a guest's request answered after the
            // sign-in, an earlier user's after another signed in): it says nothing about the
            // session now, whose requests and sign-in stay. It ends as a cancelled request does.
            QV_LOG("a refusal of an earlier session: the current one stays");
            if (failure) failure(task, std::nullopt);
            return RequestEnd::Cancelled;
        }
        // The session is no longer valid: nothing pending should land, and the shell decides
        // what to do with the user.
        removeAllOperation();
        foundation::NotificationCenter::defaultCenter().post(
            shell::kUserShouldReLoginNotificationIdentifier);
        return RequestEnd::Unauthorized;
    }
    const bool cancelled = rawTask.state() == net::HttpTask::State::Cancelling;
    if (failure) {
        if (cancelled) {
            failure(task, std::nullopt);
        } else {
            failure(task, outcome.errorText);
        }
    }
    return cancelled ? RequestEnd::Cancelled : RequestEnd::Failed;
}

void WebClient::requestFinished(const Task& task, RequestEnd end) {
    auto finished = std::make_shared<FinishedRequest>(FinishedRequest{task, end});
    finished_->post(kRequestFinished, std::move(finished), task.get());
}

foundation::ObservationToken WebClient::observeRequestFinished(RequestFinishedObserver observer) {
    return finished_->addObserver(kRequestFinished, [observer = std::move(observer)](
                                                        const foundation::Notification& note) {
        if (const auto finished = note.objectAs<FinishedRequest>()) observer(finished->task, finished->end);
    });
}

foundation::ObservationToken WebClient::observeRequestFinished(const Task& task,
                                                               std::function<void(RequestEnd)> observer) {
    // The centre matches the sender by address, and a finished task's address is soon another
    // task's: the observer holds its task weakly and hears only that task, once. (A form that
    // kept its token heard the next request at the same address, a card fetch, as its
    // withdrawal accepted a second time.)
    return finished_->addObserver(
        kRequestFinished, task.get(),
        [watched = std::weak_ptr<net::HttpTask>(task), heard = std::make_shared<bool>(false),
         observer = std::move(observer)](const foundation::Notification& note) {
            const auto finished = note.objectAs<FinishedRequest>();
            if (!finished || *heard) return;
            const auto mine = watched.lock();
            if (!mine || mine != finished->task) return;
            *heard = true;
            observer(finished->end);
        });
}

bool WebClient::SentSession::isCurrent() const {
    const auto now = shell::QVAPPSingleton::instance().session();
    if (!now.hasLogin()) return ticket.empty();
    return now.userId == userId && now.ticket == ticket;
}

void WebClient::removeOperation(const Task& task) {
    if (task) cancel(task);
}

void WebClient::removeAllOperation() {
    cancelAll();
}

void WebClient::pushUserLoginNotification() {
    auto& center = foundation::NotificationCenter::defaultCenter();
    center.post(shell::kUserLoginNotificationName);
    center.post(shell::QXUIApplicationDidRegisterForRemoteNotifications);
}

void WebClient::addPageParameter(foundation::OrderedJson& dict, std::int64_t page) {
    if (!dict.is_object()) dict = foundation::OrderedJson::object();
    dict["p"] = page;
    dict["size"] = kPageSize;
}

std::string WebClient::pageBodyText(std::int64_t page) {
    std::string text;
    text.reserve(40);
    text += "{\"p\":";
    text += std::to_string(page);
    text += ",\"size\":";
    text += std::to_string(kPageSize);
    text += '}';
    return text;
}

std::string WebClient::dictionaryToJson(const foundation::OrderedJson& dict) {
    if (dict.is_null()) return "{}";
    return foundation::toJsonText(dict);
}

const foundation::Json& WebClient::getDeviceInfoDic() {
    QV_ASSERT_MAIN();
    auto& store = shell::QVAPPSingleton::instance();
    foundation::Json& info = deviceInfo_.mutableJson();
    if (!info.is_object()) {
        info = foundation::Json::object();
        info["deviceToken"] = store.deviceToken();
        info["deviceType"] = 1;
        info["clientVersion"] = foundation::Bundle::main().shortVersion();
    }
    if (const auto& token = store.deviceNotificationToken()) {
        info["notificationToken"] = *token;
    } else {
        info.erase("notificationToken");
    }
    return info;
}

}  // namespace api
