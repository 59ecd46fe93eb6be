#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <string_view>

namespace foundation {

// Two sources of randomness, kept apart on purpose:
//
// - A seedable generator for everything that only needs to look random (animation jitter,
//   shuffles, picking a tip). Tests call Random::seed(n) to make it repeat. The sequence for a
//   seed is the same on every machine: the engine is std::mt19937_64 and the reductions to a
//   range are our own, not the library's distributions (whose output is unspecified).
// - A secure source (the kernel's getrandom, falling back to /dev/urandom) for anything an
//   outsider must not guess: the random part of upload keys, UUIDs. It cannot be seeded.
class Random {
public:
    explicit Random(std::uint64_t seed);

    // The process-wide seedable generator (seeded from the secure source at first use).
    static Random& shared();
    // Reseeds shared() (tests).
    static void seed(std::uint64_t seed);

    std::uint64_t nextU64();
    // Uniform in [low, high], both included; low when high < low.
    std::int64_t uniform(std::int64_t low, std::int64_t high);
    // Uniform in [0, bound); 0 when bound is 0.
    std::uint64_t below(std::uint64_t bound);
    // Uniform in [0, 1).
    double unit();
    bool chance(double probability) { return unit() < probability; }

    // --- secure source --------------------------------------------------------------------
    // Fills the buffer from the kernel. If no secure source can be read at all the process
    // aborts rather than continue with guessable values.
    static void secureBytes(void* buffer, std::size_t size);
    static std::string secureBytes(std::size_t size);
    static std::uint64_t secureU64();
    // Uniform in [0, bound), without modulo bias.
    static std::uint64_t secureBelow(std::uint64_t bound);
    // `length` characters drawn uniformly from `alphabet` (default: digits and ASCII letters).
    static std::string secureString(
        std::size_t length, std::string_view alphabet =
                                "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");

private:
    std::mutex mutex_;
    std::mt19937_64 engine_;
};

}  // namespace foundation
