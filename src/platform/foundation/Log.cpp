#include "foundation/Log.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

#include "foundation/LogScrubber.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"

namespace foundation {

namespace {

// The setting "log.level" (environment QV_LOG_LEVEL, or the settings file): "debug", "info",
// "warning", "error" or "off". Anything else, or nothing, is the default: info.
Log::Level levelFromSettings() {
    const std::string name = Text::asciiLower(Text::trim(Settings::shared().get("log.level")));
    if (name == "debug") return Log::Level::Debug;
    if (name == "warning" || name == "warn") return Log::Level::Warning;
    if (name == "error") return Log::Level::Error;
    if (name == "off" || name == "none") return Log::Level::Off;
    return Log::Level::Info;
}

struct LogState {
    std::atomic<int> level{static_cast<int>(levelFromSettings())};
    std::atomic<bool> enabled{true};
    std::mutex mutex;  // guards sink and the write to standard error
    Log::Sink sink;
};

LogState& state() {
    // Never destroyed: logging from static destructors of other objects must still work.
    static LogState* s = new LogState();
    return *s;
}

void writeWhole(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

void Log::setLevel(Level level) {
    state().level.store(static_cast<int>(level));
}

Log::Level Log::level() {
    return static_cast<Level>(state().level.load());
}

void Log::setEnabled(bool enabled) {
    state().enabled.store(enabled);
}

bool Log::isEnabled(Level level) {
    const LogState& s = state();
    if (!s.enabled.load(std::memory_order_relaxed)) return false;
    const int current = s.level.load(std::memory_order_relaxed);
    return current != static_cast<int>(Level::Off) && static_cast<int>(level) >= current;
}

void Log::setCapture(Sink sink) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sink = std::move(sink);
}

std::string_view Log::baseName(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string Log::formatLine(std::string_view file, int line, std::string_view message) {
    std::string out;
    const std::string_view base = baseName(file);
    out.reserve(base.size() + message.size() + 24);
    out.push_back('[');
    out.append(base);
    out.push_back(':');
    out.append(std::to_string(line));
    out.append("行] ");
    out.append(message);
    out.push_back('\n');
    return out;
}

void Log::write(const char* file, int line, std::string_view message, Level level) {
    if (!isEnabled(level)) return;
    const std::string text =
        formatLine(file == nullptr ? std::string_view() : std::string_view(file), line,
                   LogScrubber::scrubText(message));
    LogState& s = state();
    Sink sink;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.sink) {
            writeWhole(STDERR_FILENO, text);
            return;
        }
        sink = s.sink;
    }
    // Called outside the lock so a capture function may itself log or swap the capture.
    sink(text);
}

}  // namespace foundation
