/*
 * Starts libcrypto once per process with OPENSSL_INIT_NO_ATEXIT, so no exit-time clean-up is
 * registered.
 */
#include "crypto/CryptoLibrary.h"

#include <openssl/crypto.h>

#include <mutex>

namespace crypto {

void CryptoLibrary::start() {
    static std::once_flag once;
    std::call_once(once, [] { OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr); });
}

}  // namespace crypto
