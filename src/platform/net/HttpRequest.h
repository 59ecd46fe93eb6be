#pragma once

#include <memory>
#include <string>

#include "net/HttpHeaders.h"
#include "net/HttpTask.h"

namespace net {

// One request as handed to HttpSessionClient. The client copies it, so the
// caller's object may change or go away as soon as the request is started.
struct HttpRequest {
    std::string method = "POST";
    // Absolute "http://" or "https://" address; other schemes are refused.
    std::string url;
    // Sent in this order. An empty value is sent as an empty field (not
    // dropped). CR, LF and NUL are stripped from names and values so a value
    // that came from outside cannot add header lines.
    HttpHeaders headers;
    // Fields sent before `headers`, as they are, shared read-only with other requests (a
    // client's fixed fields, kept between its requests instead of copied into each). Optional.
    std::shared_ptr<const HttpHeaders> leadingHeaders;
    // Bytes of the body (any content; not necessarily text).
    std::string body;
    // Seconds without any progress before the request fails with
    // TimedOut; 0 uses the client's default.
    double timeoutSeconds = 0;
    // Optional: reads the finished exchange on the network thread (see HttpResponseReader).
    HttpResponseReader reader;
};

}  // namespace net
