#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace net {

class HttpSessionClient;
class HttpTask;

// Uploads bytes to a cloud object store as a multipart/form-data POST with
// the fields "key" and "token" followed by the file part "file".
// Progress and completion run on the main run loop.
class CloudUploader {
public:
    struct Result {
        // HTTP status 200 and a JSON object in reply.
        bool ok = false;
        bool cancelled = false;
        // HTTP status of the reply, 0 when there was none.
        int status = 0;
        // The reply when its body is JSON (also on a refusal, for logs).
        std::shared_ptr<const nlohmann::json> json;
        // Human-readable reason when not ok.
        std::string error;
    };
    // Share of the request sent (the form, nearly all of it the file), 0..1,
    // never decreasing; with the object key.
    using Progress = std::function<void(const std::string& key, double fraction)>;
    using Completion = std::function<void(const Result& result)>;

    // Uses a client of its own (60 s time-out).
    CloudUploader();
    // Uses the given client (shared with its other owners).
    explicit CloudUploader(std::shared_ptr<HttpSessionClient> client);
    ~CloudUploader();

    CloudUploader(const CloudUploader&) = delete;
    CloudUploader& operator=(const CloudUploader&) = delete;

    // Starts the upload and returns its task at once. `uploadUrl` is the
    // store's upload address (absolute). Either callback may be empty.
    std::shared_ptr<HttpTask> upload(const std::string& uploadUrl, std::string data,
                                     const std::string& key, const std::string& token,
                                     Progress progress, Completion completion);

    // Cancels the uploads still running on this uploader's client.
    void cancelAll();

    HttpSessionClient& client() { return *client_; }

private:
    std::shared_ptr<HttpSessionClient> client_;
};

}  // namespace net
