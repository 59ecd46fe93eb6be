#pragma once

#include <cstdio>
#include <cstdlib>

// A property every input must keep. A broken one aborts, which libFuzzer reports as a crash and
// the replay test as a failure, with the condition and its place on standard error.
#define QV_FUZZ_CHECK(condition)                                                                  \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (0)

// A decoded bitmap holds exactly width x height pixels of 4 bytes: nothing is read or drawn
// past its end.
#define QV_FUZZ_CHECK_BITMAP(bitmap)                                                     \
    QV_FUZZ_CHECK(!(bitmap).isEmpty() &&                                                 \
                  (bitmap).rgba().size() == static_cast<std::size_t>((bitmap).width()) * \
                                                static_cast<std::size_t>((bitmap).height()) * 4)
