// The cloud upload of WebClient: object keys, the upload token and the upload itself.

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/DateFormat.h"
#include "foundation/Log.h"
#include "foundation/ModelMapper.h"
#include "foundation/Random.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"

namespace api {

namespace {

constexpr const char* kTokenPath = "/confined/getQiniuConf";
constexpr std::size_t kKeyPicks = 10;
constexpr std::size_t kShuffledLength = 32;

bool hasText(const std::optional<std::string>& value) {
    return value && !value->empty();
}

}  // namespace

// One call of uploadData, shared by the steps that follow it (token fetch, upload, renewal).
struct WebClient::UploadCall {
    std::optional<std::string> data;
    std::int64_t type = 0;
    UploadProgressBlock progress;
    UploadSuccessBlock success;
    FailureBlock failure;
    // A token was fetched for this call: no second fetch, whatever the server answers.
    bool fetchedToken = false;
    bool failed = false;

    // The failure block runs at most once per upload.
    void fail(const std::optional<std::string>& msg) {
        if (failed || !failure) return;
        failed = true;
        failure(msg);
    }
};

std::string WebClient::randomStringWithLength(std::size_t length) {
    static constexpr std::string_view alphabet = kKeyAlphabet;
    std::string out;
    out.reserve(length * 3);
    for (std::size_t i = 0; i < length; ++i) {
        const char picked = alphabet[foundation::Random::secureBelow(alphabet.size())];
        // "%hu" of the character's code: the decimal value, not the character.
        out += std::to_string(static_cast<unsigned short>(static_cast<unsigned char>(picked)));
    }
    return out;
}

std::string WebClient::shuffledAlphabet() {
    std::string letters = kKeyAlphabet;
    for (std::size_t i = 0; i + 1 < letters.size(); ++i) {
        const std::size_t j = i + foundation::Random::secureBelow(letters.size() - i);
        std::swap(letters[i], letters[j]);
    }
    letters.resize(kShuffledLength);
    return letters;
}

std::string WebClient::objectKey(std::int64_t type) {
    const std::string date =
        foundation::DateFormat::shared("yyyy-MM-dd").format(foundation::RunLoop::main().wallNow());
    return date + "/" + randomStringWithLength(kKeyPicks) + (type == 0 ? ".jpg" : ".mp4");
}

WebClient::Task WebClient::fetchToken(TokenReply reply, FailureBlock failure) {
    return requestBody(
        kTokenPath, nullptr,
        [reply = std::move(reply)](const Task& task, const ResponseContainerModel& envelope) {
            QiniuTokenModel model =
                foundation::ModelMapper::fromJson<QiniuTokenModel>(envelope.data)
                    .value_or(QiniuTokenModel{});
            // A reply without a token (a refusal) must not erase the token we have.
            if (hasText(model.token)) shell::QVAPPSingleton::instance().setQiNiuToken(model.token);
            if (reply) reply(task, model, envelope);
        },
        [failure = std::move(failure)](const Task&, const std::optional<std::string>& text) {
            if (failure) failure(text);
        });
}

WebClient::Task WebClient::getQiniuConfig(TokenSuccessBlock success, FailureBlock failure) {
    return fetchToken(
        [success = std::move(success)](const Task& task, const QiniuTokenModel& model,
                                       const ResponseContainerModel&) {
            if (success) success(task, model);
        },
        std::move(failure));
}

void WebClient::uploadData(std::optional<std::string> data, std::int64_t type,
                           UploadProgressBlock progress, UploadSuccessBlock success,
                           FailureBlock failure) {
    QV_ASSERT_MAIN();
    auto call = std::make_shared<UploadCall>();
    call->data = std::move(data);
    call->type = type;
    call->progress = std::move(progress);
    call->success = std::move(success);
    call->failure = std::move(failure);
    startUpload(call);
}

void WebClient::startUpload(const std::shared_ptr<UploadCall>& call) {
    if (!hasText(call->data)) {
        call->fail(std::string(kNoImageDataText));
        return;
    }

    const std::optional<std::string> token = shell::QVAPPSingleton::instance().qiNiuToken();
    if (!hasText(token)) {
        if (call->fetchedToken) {
            // The fetch answered without a token: report it instead of asking again.
            call->fail(std::string(kNoUploadTokenText));
            return;
        }
        call->fetchedToken = true;
        fetchToken(
            [this, call](const Task&, const QiniuTokenModel& model,
                         const ResponseContainerModel& envelope) {
                if (!hasText(model.token)) {
                    QV_LOG("upload token refused; upload not started");
                    call->fail(hasText(envelope.msg) ? envelope.msg
                                                     : std::optional<std::string>(
                                                           kNoUploadTokenText));
                    return;
                }
                startUpload(call);
            },
            [call](const std::optional<std::string>& msg) { call->fail(msg); });
        return;
    }

    const std::string key = objectKey(call->type);
    const std::string uploadUrl = foundation::Settings::shared().get("storage.uploadUrl");
    std::string bytes = std::move(*call->data);
    call->data = std::string();  // the upload is never repeated
    uploader_.upload(
        uploadUrl, std::move(bytes), key, *token, call->progress,
        [this, call, key](const net::CloudUploader::Result& result) {
            if (result.ok) {
                // The store's answer names the stored object; fall back to the key we sent.
                std::string storedKey =
                    foundation::jsonText(*result.json, "key").value_or(std::string());
                if (storedKey.empty()) storedKey = key;
                const std::string address =
                    foundation::Settings::shared().get("storage.domain") + "/" + storedKey;
                if (call->success) call->success(address);
                return;
            }
            QV_LOGF("upload failed: %@ (status %d)", result.error, result.status);
            if (!call->failure) return;
            call->fail(std::nullopt);
            if (call->fetchedToken) return;  // the token was fetched for this very upload
            call->fetchedToken = true;
            // The token may have expired: renew it for the next upload. The caller has already
            // been told of this failure, so a failed renewal only reaches the log.
            fetchToken(TokenReply{}, FailureBlock{});
        });
}

}  // namespace api
