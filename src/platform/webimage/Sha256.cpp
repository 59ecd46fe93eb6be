#include "webimage/Sha256.h"

#include <openssl/evp.h>

#include "crypto/CryptoLibrary.h"
#include "foundation/Text.h"

namespace webimage {

std::array<std::uint8_t, 32> Sha256::digest(std::string_view data) {
    // Cache file names are hashed on background workers that can still be running while the
    // process ends.
    crypto::CryptoLibrary::start();
    std::array<std::uint8_t, 32> out{};
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), out.data(), &length, EVP_sha256(), nullptr);
    return out;
}

std::string Sha256::hex(std::string_view data) {
    const auto d = digest(data);
    return foundation::Text::hexPairs(
        std::string_view(reinterpret_cast<const char*>(d.data()), d.size()));
}

}  // namespace webimage
