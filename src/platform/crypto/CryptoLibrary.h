#pragma once

namespace crypto {

// OpenSSL's libcrypto, started once per process without the clean-up it otherwise runs at exit.
//
// That clean-up frees OpenSSL's tables and per-thread state from the exiting thread while other
// threads may still be using them: a background job hashing a cache name, or a thread that is
// ending and frees its own per-thread state at the same time (a double free). What OpenSSL holds
// is the process's until it ends, as the rest of its memory is.
//
// The first start of OpenSSL in a process decides whether the clean-up runs, so every use calls
// start() first: our hashing and signing, and the network layer before libcurl starts (libcurl
// starts OpenSSL for its TLS).
class CryptoLibrary {
public:
    // Any thread; idempotent and cheap once done.
    static void start();
};

}  // namespace crypto
