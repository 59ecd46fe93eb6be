#include "net/HttpError.h"

#include <utility>

namespace net {

std::string HttpError::descriptionFor(Code code) {
    switch (code) {
        case Code::None:
            return {};
        case Code::Cancelled:
            return "cancelled";
        case Code::TimedOut:
            return "The request timed out.";
        case Code::CannotFindHost:
            return "A server with the specified hostname could not be found.";
        case Code::CannotConnect:
            return "Could not connect to the server.";
        case Code::ConnectionLost:
            return "The network connection was lost.";
        case Code::SecureConnectionFailed:
            return "An SSL error has occurred and a secure connection to the server cannot be "
                   "made.";
        case Code::UnsupportedUrl:
            return "unsupported URL";
        case Code::Other:
            return {};
    }
    return {};
}

HttpError HttpError::cancelled() {
    return make(Code::Cancelled);
}

HttpError HttpError::make(Code code, std::string detail) {
    HttpError e;
    e.code = code;
    e.description = descriptionFor(code);
    e.detail = std::move(detail);
    if (e.description.empty() && code != Code::None) e.description = e.detail;
    return e;
}

}  // namespace net
