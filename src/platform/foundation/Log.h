#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "foundation/Format.h"

namespace foundation {

// The debug log: one line "[File.cpp:42行] message\n" per call on standard error.
//
//   QV_LOG("request finished");
//   QV_LOGF("%@ failed with %d", path, code);
//
// Every message passes through LogScrubber::scrubText before it is written, so a request
// body, reply or URL that reaches the log has its passwords, codes, tickets, signatures,
// tokens, card and identity numbers and receipts replaced by "***". Callers still scrub JSON
// and headers themselves (LogScrubber::scrubJsonText / scrubHeaders) when they can, because
// the structured scrub is more thorough than the text scan.
//
// The switch: messages below the current level are dropped before their text is built. The
// level starts from the setting "log.level" ("debug", "info", "warning", "error", "off";
// default "info", so the running app writes no debug line unless the setting or the
// environment variable QV_LOG_LEVEL asks for them), and setLevel / setEnabled change it at run
// time. QV_LOG and QV_LOGF write at debug level; isEnabled(level) says whether a line of that
// level would be written, for callers that prepare costly text before the macro.
// Thread-safe: each line is written with a single call so lines from different threads never
// interleave.
class Log {
public:
    enum class Level { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };
    using Sink = std::function<void(const std::string& line)>;

    static void setLevel(Level level);
    static Level level();
    // setEnabled(false) silences everything until setEnabled(true); the level is kept.
    static void setEnabled(bool enabled);
    static bool isEnabled(Level level = Level::Debug);

    // Tests: receive each finished line (with its trailing "\n") instead of standard error.
    // An empty function restores standard error.
    static void setCapture(Sink sink);

    // Writes one line if `level` passes the switch. `file` may be a full path; only its base
    // name is printed.
    static void write(const char* file, int line, std::string_view message,
                      Level level = Level::Debug);

    // The line as it is written, without scrubbing: "[" base name ":" line "行] " message "\n".
    static std::string formatLine(std::string_view file, int line, std::string_view message);
    static std::string_view baseName(std::string_view path);
};

}  // namespace foundation

#define QV_LOG(msg)                                                        \
    do {                                                                   \
        if (::foundation::Log::isEnabled(::foundation::Log::Level::Debug)) \
            ::foundation::Log::write(__FILE__, __LINE__, (msg));           \
    } while (0)

// The format must be a string literal; it is checked against the arguments at compile time.
#define QV_LOGF(...)                                                             \
    do {                                                                         \
        if (::foundation::Log::isEnabled(::foundation::Log::Level::Debug))       \
            ::foundation::Log::write(__FILE__, __LINE__,                         \
                                     ::foundation::Format::format(__VA_ARGS__)); \
    } while (0)
