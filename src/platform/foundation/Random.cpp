/*
 * Provides a seedable generator guarded by a mutex, plus static functions that read the kernel's
 * randomness; the process-wide generator draws its first seed from the secure side. Both sides
 * reduce 64-bit draws to a range through the same rejection helper. Secure reads try getrandom
 * first, then /dev/urandom for whatever is still unfilled, and abort when neither delivers.
 */
#include "foundation/Random.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace foundation {

namespace {

// Uniform in [0, bound) from a source of uniform 64-bit values, by rejection (no bias).
template <class Next>
std::uint64_t uniformBelow(std::uint64_t bound, Next next) {
    if (bound <= 1) return 0;
    // Values below `threshold` would make some results more likely; draw again for them.
    const std::uint64_t threshold = (0 - bound) % bound;
    while (true) {
        const std::uint64_t v = next();
        if (v >= threshold) return v % bound;
    }
}

bool readUrandom(unsigned char* p, std::size_t size) {
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        // Reading zero bytes means end of file, which fails like an error; the descriptor is
        // closed on every exit.
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    ::close(fd);
    return true;
}

}  // namespace

Random::Random(std::uint64_t seed) : engine_(seed) {}

Random& Random::shared() {
    // Allocated once and never deleted, so no destructor runs for it at exit.
    static Random* random = new Random(secureU64());
    return *random;
}

void Random::seed(std::uint64_t seed) {
    Random& r = shared();
    std::lock_guard<std::mutex> lock(r.mutex_);
    r.engine_.seed(seed);
}

std::uint64_t Random::nextU64() {
    std::lock_guard<std::mutex> lock(mutex_);
    return engine_();
}

std::uint64_t Random::below(std::uint64_t bound) {
    std::lock_guard<std::mutex> lock(mutex_);
    return uniformBelow(bound, [this] { return engine_(); });
}

std::int64_t Random::uniform(std::int64_t low, std::int64_t high) {
    if (high <= low) return low;
    const std::uint64_t span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
    std::uint64_t offset = 0;
    // Only low = INT64_MIN with high = INT64_MAX gives this span, and span + 1 would wrap to 0, so
    // the raw draw is taken as is. Otherwise uniform(-2, 1) has span 3 and draws below(4), and the
    // unsigned sum wraps back to -2 through 1.
    if (span == UINT64_MAX) {
        offset = nextU64();
    } else {
        offset = below(span + 1);
    }
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + offset);
}

double Random::unit() {
    // 53 random bits make every representable step in [0, 1) equally likely.
    return static_cast<double>(nextU64() >> 11) * 0x1.0p-53;
}

void Random::secureBytes(void* buffer, std::size_t size) {
    auto* p = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::getrandom(p + done, size - done, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;  // ENOSYS or a sandbox without the call: try the device
        }
        done += static_cast<std::size_t>(n);
    }
    if (done == size) return;
    // Only the bytes getrandom left unfilled are read from the device.
    if (readUrandom(p + done, size - done)) return;
    std::fputs("fatal: no secure random source available\n", stderr);
    std::abort();
}

std::string Random::secureBytes(std::size_t size) {
    std::string out(size, '\0');
    secureBytes(out.data(), size);
    return out;
}

std::uint64_t Random::secureU64() {
    std::uint64_t v = 0;
    secureBytes(&v, sizeof v);
    return v;
}

std::uint64_t Random::secureBelow(std::uint64_t bound) {
    return uniformBelow(bound, [] { return secureU64(); });
}

std::string Random::secureString(std::size_t length, std::string_view alphabet) {
    std::string out;
    if (alphabet.empty()) return out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        out.push_back(alphabet[secureBelow(alphabet.size())]);
    }
    return out;
}

}  // namespace foundation
