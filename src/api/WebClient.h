#pragma once

// WebClient: the application's one client of its own HTTP server, and the cloud uploader of
// the pictures users pick.
//
// Every server operation goes through requestBody() (a plain paged list through requestPage(),
// which writes its two parameters' text directly; a page under the msg rule through
// requestMsgPage(), which needs no rule objects): it posts the JSON text of the parameters
// to serverUrl(path) with the device and session headers, turns a JSON reply into the envelope
// ResponseContainerModel and hands it to the reply block; anything else reaches the error
// block with the transport's description (no text for a cancelled request). An HTTP 401 reply
// means the session is no longer valid: every pending request of the client is cancelled,
// "kUserShouldReLoginNotificationIdentifier" is posted and neither block of that request runs.
// That holds for a request sent in the current session (or by a guest while nobody is signed
// in); one sent in a session that has ended since ends as a cancelled request does and
// touches nothing else.
// Every end of a request, that 401 end included, reaches the request-finished observers once.
//
// Threading: requests may be started from any thread. Each request is built from the headers
// and the session store's user id and ticket as they stand when it starts (read together, from
// any thread). Each thread keeps the header fields it built, shared read-only by its requests,
// until the session or a setting moves; nothing else is shared between requests. Blocks always run on the main run loop,
// never inside the call.
// A block that is empty is never called.

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/AccountOperations.h"
#include "api/ApiTypes.h"
#include "api/BrowseOperations.h"
#include "api/LiveRoomOperations.h"
#include "api/OperationRules.h"
#include "api/ProfileOperations.h"
#include "api/ResponseContainerModel.h"
#include "api/TaskOperations.h"
#include "api/WalletOperations.h"
#include "foundation/Json.h"
#include "foundation/JsonValue.h"
#include "foundation/ObservationToken.h"
#include "models/api/PagedRequest.h"
#include "models/api/QiniuTokenModel.h"
#include "net/CloudUploader.h"
#include "net/HttpHeaders.h"
#include "net/HttpResponse.h"
#include "net/HttpSessionClient.h"
#include "net/HttpTask.h"

namespace foundation {
class NotificationCenter;
}

namespace api {

// The catalogue of server operations lives in the six operation classes it derives from, one
// per area of the server; each operation is a method of WebClient all the same.
class WebClient : public net::HttpSessionClient,
                  public AccountOperations,
                  public WalletOperations,
                  public ProfileOperations,
                  public LiveRoomOperations,
                  public BrowseOperations,
                  public TaskOperations {
public:
    using Task = api::Task;
    using ReplyBlock = api::ReplyBlock;
    using ErrorBlock = api::ErrorBlock;
    using FailureBlock = api::FailureBlock;
    // Upload progress: the object key and the share of the data sent (0..1).
    using UploadProgressBlock = std::function<void(const std::string& key, double fraction)>;
    // A finished upload: the public address of the stored object.
    using UploadSuccessBlock = std::function<void(const std::string& address)>;
    using TokenSuccessBlock = std::function<void(const Task&, const QiniuTokenModel&)>;

    // The page size that addPageParameter sends: the same as a paged request model's.
    static constexpr std::int64_t kPageSize = PagedRequest::kPageSize;
    // The alphabet of the random part of object keys.
    static constexpr const char* kKeyAlphabet =
        "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // How much of a reply's body its debug line shows.
    static constexpr std::size_t kLoggedReplyBytes = 400;
    // Failure texts of the upload.
    static constexpr const char* kNoImageDataText = "未发现图片数据";
    static constexpr const char* kNoUploadTokenText = "获取上传凭证失败";

    // What a finished exchange amounts to (see requestBody).
    struct ReplyOutcome {
        bool ok = false;
        // HTTP status of the reply, 0 when there was none.
        int status = 0;
        // The reply mapped into the envelope (empty envelope for an empty, blank or non-object
        // reply); meaningful only when ok. Its `data` is the parser's own reading of the reply
        // (no generic JSON is built unless a caller asks for one).
        ResponseContainerModel envelope;
        // What the debug line shows of the reply, when asked for: the body as received, cut
        // after kLoggedReplyBytes bytes (at a character's end) and then followed by
        // "…[<size> bytes]"; nullopt for an empty or blank body.
        std::optional<std::string> replyText;
        // The transport's description when not ok.
        std::string errorText;
    };

    // How a request of requestBody ended, as the request-finished signal tells it.
    enum class RequestEnd {
        Replied,       // a JSON reply went to the reply block (whatever its `success`)
        Failed,        // the error block got the transport's text
        Cancelled,     // the error block got no text
        Unauthorized,  // HTTP 401: neither block ran
    };
    using RequestFinishedObserver = std::function<void(const Task&, RequestEnd)>;

    // The shared client, created on first use (thread-safe) and kept until the process ends.
    static WebClient& sharedClient();

    // A client of its own (tests, tools); the application uses sharedClient().
    WebClient();
    explicit WebClient(Options options);
    ~WebClient() override;

    // Posts the parameters (nullptr: none, sent as "{}") to serverUrl(path) and returns the
    // started task at once. The reply is read (parsed, its envelope mapped) on the network
    // thread; the rule's mapper, when it has one (the list rules of OperationRules do), also
    // runs there on every envelope read and its result is handed to the rule's block as the
    // envelope's `mapped`. The blocks run on the main loop, in the order the replies finish.
    Task requestBody(std::string path, const foundation::OrderedJson* parameters,
                     ReplyRule success, ErrorBlock failure);
    // requestBody for a plain paged list: the parameters are page `page` and kPageSize, sent
    // as pageBodyText(page), the same text addPageParameter's dictionary gives.
    Task requestPage(std::string path, std::int64_t page, ReplyRule success, ErrorBlock failure);
    // A page of T under the msg rule, the plain lists' one shape: an accepted reply hands
    // `success` the entries under "dataList" in `data` and "hasNextPage" (both read off the main
    // loop), a refusal hands `failure` its `msg`, a failed request the transport's text (none
    // when cancelled). `body` is the parameters' text (pageBodyText, dictionaryToJson). The
    // same as requestBody with OperationRules::msg(failure, OperationRules::page<T>(success))
    // and OperationRules::transportFailure(failure), without a wrapper per rule.
    template <class T>
    Task requestMsgPage(std::string path, std::string body,
                        std::function<void(const Task&, const std::vector<T>&, bool)> success,
                        FailureBlock failure);

    // The header fields a request started now carries, in order: "Content-Type",
    // "deviceToken" (empty), "deviceType", "version" and, while a session exists, "userId" and
    // "ticket".
    static net::HttpHeaders requestHeaders();

    // The request-finished signal: each request started with requestBody reaches its observers
    // exactly once, on the main loop, right after its block ran (after the 401 notice for a
    // 401, whose request runs no block), so whoever waits for a request learns of every end.
    // The observation lasts while the token lives; one added while a request finishes hears
    // the next. The first form hears every request, the second the one task.
    [[nodiscard]] foundation::ObservationToken observeRequestFinished(
        RequestFinishedObserver observer);
    [[nodiscard]] foundation::ObservationToken observeRequestFinished(
        const Task& task, std::function<void(RequestEnd)> observer);

    // Cancels one task (null: nothing). Its error block gets no text.
    void removeOperation(const Task& task);
    // Cancels every pending request of this client.
    void removeAllOperation();

    // Posts "kUserLoginNotificationName", then "QXUIApplicationDidRegisterForRemoteNotifications"
    // (no object). Main thread.
    void pushUserLoginNotification();

    // Sets "p" to `page` and "size" to 20 (numbers), replacing earlier values. A dictionary
    // that is not an object (null, or a stray array) becomes one first.
    static void addPageParameter(foundation::OrderedJson& dict, std::int64_t page);

    // Compact JSON text of a parameter dictionary; an unset (null) dictionary gives "{}".
    static std::string dictionaryToJson(const foundation::OrderedJson& dict);
    // {"p":<page>,"size":20}: the text of a dictionary holding only addPageParameter's fields,
    // written without building the dictionary.
    static std::string pageBodyText(std::int64_t page);

    // {"deviceToken": <taken once>, "deviceType": 1, "clientVersion": <short version>,
    //  "notificationToken": <current push token, left out while there is none>}. The same
    // dictionary each call, its push token refreshed. Main thread.
    const foundation::Json& getDeviceInfoDic();

    // Reply handling without the network: status 200-299, a JSON content type and an empty,
    // blank or JSON body (nested at most foundation::kMaxJsonDepth levels) make an envelope;
    // anything else fails with the net layer's text. `withText` also fills replyText.
    static ReplyOutcome interpretReply(const net::HttpResponse& response, bool withText = false);
    // interpretReply, and for a reply the debug line "<url>=====debug response ==== <text> "
    // (the replyText, scrubbed as every line is), whose text is only made when the log writes
    // the line. What requestBody does with every finished exchange before it picks a block.
    static ReplyOutcome readReply(const net::HttpResponse& response, const std::string& url);

    // --- cloud upload ------------------------------------------------------------------------

    // Uploads the bytes to the cloud store under a fresh object key (type 0: ".jpg", else
    // ".mp4") with the stored upload token, fetching a token first when none is stored, and
    // hands over the public address ("storage.domain" + "/" + the key the store answered).
    // No data (nullopt or empty): failure "未发现图片数据". A refused upload: failure with no
    // text, then the token is renewed. The failure block runs at most once per call and at
    // most one token fetch is made per call. Every block may be empty. Main thread.
    void uploadData(std::optional<std::string> data, std::int64_t type,
                    UploadProgressBlock progress, UploadSuccessBlock success,
                    FailureBlock failure);

    // Fetches the upload token ("/confined/getQiniuConf", no parameters). Any reply reaches
    // the success block with the mapped `data`; a non-empty token in it becomes the stored
    // token (a reply without one leaves the stored token as it was). A failed request reaches
    // the failure block with the transport's text (nullopt when cancelled).
    Task getQiniuConfig(TokenSuccessBlock success, FailureBlock failure);

    // `length` picks from kKeyAlphabet drawn from the secure random source, each written as
    // the decimal value of the character's code ("A" -> "65", "z" -> "122").
    static std::string randomStringWithLength(std::size_t length);
    // The first 32 characters of a random permutation of kKeyAlphabet.
    static std::string shuffledAlphabet();
    // "yyyy-MM-dd" of the wall-clock date in the configured time zone, "/", 10 picks, and
    // ".jpg" for type 0 or ".mp4" otherwise.
    static std::string objectKey(std::int64_t type);

    // The uploader used for the cloud store (its own HTTP client).
    net::CloudUploader& uploader() { return uploader_; }

private:
    struct UploadCall;
    using TokenReply =
        std::function<void(const Task&, const QiniuTokenModel&, const ResponseContainerModel&)>;

    // The session a request carried ("" for a guest's).
    struct SentSession {
        std::string userId;
        std::string ticket;
        // Whether it is the session now (a guest's while nobody is signed in).
        bool isCurrent() const;
    };

    // What every request started now carries: its header fields, the session they speak for
    // and the start of its address. Built once per thread until the session or a setting
    // moves, and shared by the requests started meanwhile.
    struct RequestPreamble {
        net::HttpHeaders headers;
        SentSession sent;
        // serverUrl("") as the settings stood.
        std::string urlStart;
    };
    static std::shared_ptr<const RequestPreamble> requestPreamble();

    // What a request's completion needs, in one allocation: where it went, the session it spoke
    // for and how its reply reaches the caller. The reader on the network thread calls only
    // map(); the completion holds the last reference, so the caller's blocks die on the main
    // loop, where they ran.
    struct PendingCall {
        virtual ~PendingCall() = default;
        // Network thread: what the reply block is handed as the envelope's `mapped` (null: nothing).
        virtual std::shared_ptr<const std::any> map(const ResponseContainerModel& envelope) const = 0;
        // Main loop: a JSON reply (whatever its `success`), or a failed request (no text: cancelled).
        virtual void replied(const Task& task, const ResponseContainerModel& envelope) const = 0;
        virtual void failed(const Task& task, const std::optional<std::string>& errorText) const = 0;

        WebClient* client = nullptr;
        std::string path;
        std::shared_ptr<const RequestPreamble> preamble;
    };
    struct RulePendingCall;
    template <class T>
    struct MsgPagePendingCall;
    // Posts `body` to serverUrl(path) as requestBody describes, answering through `call`.
    Task send(std::shared_ptr<PendingCall> call, std::string path, std::string body);

    // readReply with the outcome the network thread read already (`read`; null: read now into
    // `readHere`): the outcome, without a copy of it.
    static const ReplyOutcome& readReply(const net::HttpResponse& response, const std::string& url,
                                         const ReplyOutcome* read, ReplyOutcome& readHere);
    RequestEnd handleCompletion(const Task& task, const net::HttpTask& rawTask,
                                const net::HttpResponse& response, const PendingCall& call);
    void requestFinished(const Task& task, RequestEnd end);
    Task fetchToken(TokenReply reply, FailureBlock failure);
    void startUpload(const std::shared_ptr<UploadCall>& call);

    foundation::JsonValue deviceInfo_;
    net::CloudUploader uploader_;
    // The request-finished signal's own centre: one post per finished request, its task the
    // sender.
    std::unique_ptr<foundation::NotificationCenter> finished_;
};

// A page under the msg rule; the entries and "hasNextPage" are read where the reply is read.
template <class T>
struct WebClient::MsgPagePendingCall final : PendingCall {
    struct Mapped {
        std::vector<T> entries;
        bool hasNextPage = false;
    };
    std::function<void(const Task&, const std::vector<T>&, bool)> success;
    FailureBlock failure;

    std::shared_ptr<const std::any> map(const ResponseContainerModel& envelope) const override {
        return std::make_shared<const std::any>(
            Mapped{OperationRules::dataListAs<T>(envelope), OperationRules::hasNextPage(envelope)});
    }
    void replied(const Task& task, const ResponseContainerModel& envelope) const override {
        if (!envelope.success) {
            OperationRules::call(failure, envelope.msg);
            return;
        }
        if (!success) return;
        const Mapped* mapped =
            envelope.mapped ? std::any_cast<Mapped>(envelope.mapped.get()) : nullptr;
        if (mapped != nullptr) {
            success(task, mapped->entries, mapped->hasNextPage);
        } else {  // read on the main loop
            success(task, OperationRules::dataListAs<T>(envelope),
                    OperationRules::hasNextPage(envelope));
        }
    }
    void failed(const Task&, const std::optional<std::string>& errorText) const override {
        OperationRules::call(failure, errorText);
    }
};

template <class T>
WebClient::Task WebClient::requestMsgPage(
    std::string path, std::string body,
    std::function<void(const Task&, const std::vector<T>&, bool)> success, FailureBlock failure) {
    auto call = std::make_shared<MsgPagePendingCall<T>>();
    call->success = std::move(success);
    call->failure = std::move(failure);
    return send(std::move(call), std::move(path), std::move(body));
}

}  // namespace api
