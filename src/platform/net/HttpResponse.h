#pragma once

#include <memory>
#include <string>

#include "net/HttpError.h"
#include "net/HttpHeaders.h"

namespace net {

// What came back for one task: the reply (status, headers, body) as far as
// it arrived, and the transport error if the exchange did not complete.
struct HttpResponse {
    // HTTP status of the reply; 0 when no status line arrived.
    int statusCode = 0;
    // Header fields of the final reply (interim 1xx replies are dropped).
    HttpHeaders headers;
    std::string body;
    HttpError error;
    // What the request's reader (HttpRequest::reader) made of this exchange on the network
    // thread; null without a reader and for a cancelled task. Its type is the reader's.
    std::shared_ptr<const void> readResult;

    // The full "Content-Type" value, e.g. "application/json; charset=utf-8".
    std::string contentType() const { return headers.value("Content-Type"); }
    // The media type alone: parameters dropped, blanks trimmed, lower case.
    std::string mimeType() const;
};

}  // namespace net
