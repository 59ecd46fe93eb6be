#pragma once

#include <string>

namespace net {

// Why an HTTP exchange did not produce a reply. A reply with any status
// (even 500) is not an HttpError: judging statuses is the reply parser's job.
struct HttpError {
    enum class Code {
        None,
        Cancelled,
        TimedOut,
        CannotFindHost,
        CannotConnect,
        ConnectionLost,
        SecureConnectionFailed,
        UnsupportedUrl,
        Other,
    };

    Code code = Code::None;
    // Text meant for the user, in the device's language (Simplified Chinese), e.g. "请求超时。".
    std::string description;
    // The transport library's own words, for logs only.
    std::string detail;

    bool isError() const { return code != Code::None; }
    bool isCancelled() const { return code == Code::Cancelled; }

    static HttpError none() { return {}; }
    static HttpError cancelled();
    // An error of this code with its standard description.
    static HttpError make(Code code, std::string detail = {});
    // The standard user-facing text of a code ("" for None; Other has a generic text, its
    // specifics stay in `detail`).
    static std::string descriptionFor(Code code);
};

}  // namespace net
