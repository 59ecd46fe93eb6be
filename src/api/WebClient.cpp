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

// A request answered through a rule and an error block, as requestBody takes them.
struct WebClient::RulePendingCall final : PendingCall {
    RulePendingCall(ReplyRule rule, ErrorBlock onFailure)
        : success(std::move(rule.block)),
          mapper(std::move(rule.mapper)),
          failure(std::move(onFailure)) {}

    ReplyBlock success;
    ReplyMapper mapper;
    ErrorBlock failure;

    std::shared_ptr<const std::any> map(const ResponseContainerModel& envelope) const override {
        if (!mapper) return nullptr;
        return std::make_shared<const std::any>(mapper(envelope));
    }
    void replied(const Task& task, const ResponseContainerModel& envelope) const override {
        if (success) success(task, envelope);
    }
    void failed(const Task& task, const std::optional<std::string>& errorText) const override {
        if (failure) failure(task, errorText);
    }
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
    // changed setting (the version, the server's address) makes the next request build it again.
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
    made->urlStart = serverUrl("");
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

WebClient::Task WebClient::requestBody(std::string path,
                                       const foundation::OrderedJson* parameters,
                                       ReplyRule success, ErrorBlock failure) {
    return send(std::make_shared<RulePendingCall>(std::move(success), std::move(failure)),
                std::move(path),
                parameters != nullptr ? dictionaryToJson(*parameters) : std::string("{}"));
}

WebClient::Task WebClient::requestPage(std::string path, std::int64_t page, ReplyRule success,
                                       ErrorBlock failure) {
    return send(std::make_shared<RulePendingCall>(std::move(success), std::move(failure)),
                std::move(path), pageBodyText(page));
}

WebClient::Task WebClient::send(std::shared_ptr<PendingCall> call, std::string path,
                                std::string body) {
    call->client = this;
    call->preamble = requestPreamble();
    net::HttpRequest request;
    request.url.reserve(call->preamble->urlStart.size() + path.size());
    request.url.append(call->preamble->urlStart).append(path);  // serverUrl(path)
    // The log masks secrets in every line it writes.
    QV_LOGF("请求的url:%@ postbody%@", request.url, body);
    // The header fields are the preamble's own, not a copy.
    request.leadingHeaders =
        std::shared_ptr<const net::HttpHeaders>(call->preamble, &call->preamble->headers);
    request.body = std::move(body);
    call->path = std::move(path);
    // The reply is read (parsed, its envelope mapped) on the network thread, so the main loop
    // gets it ready to use.
    request.reader = [call](const net::HttpResponse& response) -> std::shared_ptr<const void> {
        auto outcome = std::make_shared<ReplyOutcome>(
            interpretReply(response, foundation::Log::isEnabled(foundation::Log::Level::Debug)));
        if (outcome->ok) outcome->envelope.mapped = call->map(outcome->envelope);
        return outcome;
    };
    return start(
        std::move(request),
        [call = std::move(call)](net::HttpTask& rawTask, const net::HttpResponse& response) {
            // Every task is held by a shared_ptr while its completion runs.
            const Task task = rawTask.shared_from_this();
            WebClient& client = *call->client;
            client.requestFinished(task, client.handleCompletion(task, rawTask, response, *call));
        },
        {});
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
    ReplyOutcome outcome;
    readReply(response, url, nullptr, outcome);
    return outcome;
}

const WebClient::ReplyOutcome& WebClient::readReply(const net::HttpResponse& response,
                                                    const std::string& url, const ReplyOutcome* read,
                                                    ReplyOutcome& readHere) {
    const bool logsReply = foundation::Log::isEnabled(foundation::Log::Level::Debug);
    if (read == nullptr) {
        readHere = interpretReply(response, logsReply);
        read = &readHere;
    }
    if (read->ok && logsReply) {
        // The log's level may have changed since the network thread read the reply.
        std::optional<std::string> lateText;
        if (!read->replyText && !net::JsonResponseSerializer::isEmptyBody(response.body)) {
            lateText = loggedExcerpt(response.body);
        }
        QV_LOGF("%@=====debug response ==== %@ ", url, lateText ? lateText : read->replyText);
    }
    return *read;
}

WebClient::RequestEnd WebClient::handleCompletion(const Task& task, const net::HttpTask& rawTask,
                                                  const net::HttpResponse& response,
                                                  const PendingCall& call) {
    // The reply was read on the network thread (requestBody's reader), unless it was cancelled.
    ReplyOutcome readHere;
    const ReplyOutcome& outcome = readReply(
        response, rawTask.url(), static_cast<const ReplyOutcome*>(response.readResult.get()), readHere);
    if (outcome.ok) {
        call.replied(task, outcome.envelope);
        return RequestEnd::Replied;
    }

    QV_LOGF("requestBody error: %@%@", outcome.errorText, call.path);
    const int status = rawTask.statusCode() != 0 ? rawTask.statusCode() : response.statusCode;
    if (status == 401) {
        if (!call.preamble->sent.isCurrent()) {
            // Sent in a session that has ended since (a guest's request answered after the
            // sign-in, an earlier user's after another signed in): it says nothing about the
            // session now, whose requests and sign-in stay. It ends as a cancelled request does.
            QV_LOG("a refusal of an earlier session: the current one stays");
            call.failed(task, std::nullopt);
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
    if (cancelled) {
        call.failed(task, std::nullopt);
    } else {
        call.failed(task, outcome.errorText);
    }
    return cancelled ? RequestEnd::Cancelled : RequestEnd::Failed;
}

void WebClient::requestFinished(const Task& task, RequestEnd end) {
    // Most requests end with nobody listening.
    if (!finished_->hasRegistrations()) return;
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
