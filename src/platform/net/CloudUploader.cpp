/*
 * Builds a multipart upload request from the key, token and file bytes, starts it on an HTTP
 * session client and turns the response into a Result. Progress callbacks get the object key
 * added. The completion goes through resultFor, which checks transport errors, non-200 statuses
 * and unreadable replies in that order.
 */
#include "net/CloudUploader.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "foundation/Json.h"
#include "net/HttpRequest.h"
#include "net/HttpResponse.h"
#include "net/HttpSessionClient.h"
#include "net/HttpTask.h"
#include "net/MultipartFormData.h"

namespace net {

namespace {

HttpSessionClient::Options uploaderOptions() {
    HttpSessionClient::Options options;
    // Used both by the default constructor and when a null client is passed to the other
    // constructor.
    options.timeoutSeconds = 60.0;
    return options;
}

CloudUploader::Result resultFor(const HttpResponse& response) {
    CloudUploader::Result result;
    result.status = response.statusCode;
    // A transport failure or cancellation returns before the body is parsed, so json stays null
    // and status is whatever the response carried.
    if (response.error.isError()) {
        result.cancelled = response.error.isCancelled();
        result.error = response.error.description;
        return result;
    }
    // Through the app's parser: a reply nested past its limit is unreadable like any other.
    nlohmann::json parsed;
    if (foundation::parseJson(response.body, parsed))
        result.json = std::make_shared<const nlohmann::json>(std::move(parsed));
    // The body is parsed before the status check, so a refusal such as 403 with a JSON body still
    // hands that JSON back for logs while ok stays false.
    if (response.statusCode != 200) {
        result.error =
            "Upload failed with HTTP status " + std::to_string(response.statusCode) + ".";
        return result;
    }
    // A 200 reply whose body is a JSON array or scalar is still a failure; only an object counts
    // as ok.
    if (!result.json || !result.json->is_object()) {
        result.error = "The upload reply could not be read.";
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace

CloudUploader::CloudUploader() : client_(std::make_shared<HttpSessionClient>(uploaderOptions())) {}

CloudUploader::CloudUploader(std::shared_ptr<HttpSessionClient> client)
    : client_(client ? std::move(client) : std::make_shared<HttpSessionClient>(uploaderOptions())) {
}

CloudUploader::~CloudUploader() = default;

std::shared_ptr<HttpTask> CloudUploader::upload(const std::string& uploadUrl, std::string data,
                                                const std::string& key, const std::string& token,
                                                Progress progress, Completion completion) {
    MultipartFormData form;
    form.addField("key", key);
    form.addField("token", token);
    form.addFile("file", key, "application/octet-stream", std::move(data));
    MultipartFormData::Encoded encoded = form.encode();

    HttpRequest request;
    request.method = "POST";
    request.url = uploadUrl;
    request.headers.add("Content-Type", std::move(encoded.contentType));
    request.body = std::move(encoded.body);

    HttpTaskProgress onProgress;
    if (progress) {
        onProgress = [progress = std::move(progress), key](HttpTask&, double fraction) {
            progress(key, fraction);
        };
    }
    return client_->start(
        std::move(request),
        [completion = std::move(completion)](HttpTask&, const HttpResponse& response) {
            if (completion) completion(resultFor(response));
        },
        std::move(onProgress));
}

void CloudUploader::cancelAll() {
    client_->cancelAll();
}

}  // namespace net
