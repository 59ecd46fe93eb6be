#pragma once

#include "libload/LazyLibrary.h"

namespace libload {

// libcurl, and the thirty-odd libraries it pulls in (TLS, HTTP/2, IDN, Kerberos, LDAP, ...),
// opened on the first transfer instead of at start: no first screen needs them.
//
// The network layer calls libcurl's functions as usual; CurlLibrary.cpp defines the ones the
// app calls, each forwarding to libcurl's own, looked up on its first call. The definitions are
// hidden, so libcurl's calls to its own functions stay inside libcurl. A libcurl function the
// app starts to call needs one line there (the link fails until it has one).
class CurlLibrary {
public:
    CurlLibrary() = delete;

    static LazyLibrary& shared();
};

}  // namespace libload
