#include "foundation/UserDefaults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "foundation/FileUtil.h"
#include "foundation/GlobalQueue.h"
#include "foundation/Json.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"

namespace foundation {

namespace {

constexpr const char* kFileName = "defaults.json";
constexpr mode_t kFileMode = 0600;
constexpr mode_t kDirMode = 0700;

std::string joinPath(const std::string& dir, const char* name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Whatever is at the path and cannot be loaded is renamed to "<path>.unreadable" (replacing an
// earlier one), so the next write starts a fresh file and the old bytes stay for a look.
void moveAside(const std::string& path, const char* why) {
    FileUtil::moveAside(path, "unreadable",
                        std::string("defaults file ") + why + ", starting empty");
}

// The stored object; an empty one when there is no file yet or when what is there cannot be
// loaded (then it is moved aside). A file left open to others by an older or hand-made version is
// made owner-only first: it can hold a session ticket.
nlohmann::json loadObject(const std::string& path) {
    // Only a regular file is opened: a named pipe would block, a link could lead anywhere.
    const int fd = FileUtil::openRegular(path, O_RDONLY);
    if (fd < 0) {
        if (errno != ENOENT) moveAside(path, "is not a regular file");
        return nlohmann::json::object();
    }
    FileUtil::restrictMode(fd, kFileMode);
    const auto text = FileUtil::readAll(fd);
    ::close(fd);
    if (!text) {
        moveAside(path, "cannot be read");
        return nlohmann::json::object();
    }
    nlohmann::json parsed;
    if (!parseJson(*text, parsed) || !parsed.is_object()) {
        moveAside(path, "is truncated or not a JSON object");
        return nlohmann::json::object();
    }
    return parsed;
}

// from_chars takes a leading '-' but not '+'; accept "+n" and refuse "+-n".
std::string_view dropPlus(std::string_view text) {
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
    text = dropPlus(text);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> parseDouble(std::string_view text) {
    text = dropPlus(text);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::int64_t saturatingTruncate(double d) {
    constexpr double kMax = 9223372036854775807.0;  // rounds to 2^63
    if (d >= kMax) return std::numeric_limits<std::int64_t>::max();
    if (d <= -kMax) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

// Two values the file would hold as the same text: alike in kind as well as in value
// throughout (nlohmann's == takes 1 and 1.0 as equal). Integers count as one kind, signed or not:
// a number read from the file is unsigned, the same number set from a model signed.
bool sameValue(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.is_number_integer() && b.is_number_integer()) return a == b;
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it) {
            const auto other = b.find(it.key());
            if (other == b.end() || !sameValue(*it, *other)) return false;
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!sameValue(a[i], b[i])) return false;
        }
        return true;
    }
    return a == b;
}

}  // namespace

struct UserDefaults::State {
    mutable std::mutex mutex;  // everything below
    std::string dir;
    nlohmann::json values = nlohmann::json::object();
    std::uint64_t changes = 0;  // counts the changes of `values`
    std::uint64_t written = 0;  // the count the file holds
    // The folder existed at opening, or a write made it: it is never made again.
    bool folderSeen = false;
    // The write scheduled and not yet handed to the queue (0: none).
    std::uint64_t scheduledFlush = 0;
    std::uint64_t flushes = 0;

    // One write at a time, each of the content as it stood when the write began: a later
    // write never loses to an earlier one.
    std::mutex writeMutex;

    // Writes the content when the file does not hold it; true when it does afterwards.
    bool writePending() {
        std::lock_guard<std::mutex> writing(writeMutex);
        return writePendingLocked();
    }

    // (Holding writeMutex.)
    bool writePendingLocked() {
        std::string text;
        std::string folder;
        std::uint64_t target = 0;
        bool mayCreateFolder = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (written == changes) return true;
            target = changes;
            folder = dir;
            mayCreateFolder = !folderSeen;
            // Invalid UTF-8 in a text must not make the write throw: such bytes are stored as
            // U+FFFD.
            text = values.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
        const bool folderReady =
            FileUtil::isDirectory(folder) ||
            (mayCreateFolder && FileUtil::createDirectories(folder, kDirMode));
        const bool ok =
            folderReady && FileUtil::writeFileAtomic(joinPath(folder, kFileName), text, kFileMode);
        std::lock_guard<std::mutex> lock(mutex);
        if (ok) {
            folderSeen = true;
            written = std::max(written, target);
        }
        return written == changes;
    }

    // After a change: one write kWriteDelay from now, unless one is waiting already.
    static void scheduleWrite(const std::shared_ptr<State>& self) {
        // Clears the schedule when the delayed call is gone without running (a test's reset of
        // the main loop drops it), so that the next change schedules again.
        struct Ticket {
            Ticket(std::weak_ptr<State> s, std::uint64_t n) : state(std::move(s)), number(n) {}
            ~Ticket() {
                if (auto s = state.lock()) s->unschedule(number);
            }
            std::weak_ptr<State> state;
            std::uint64_t number;
        };
        std::uint64_t number = 0;
        {
            std::lock_guard<std::mutex> lock(self->mutex);
            if (self->scheduledFlush != 0) return;
            number = self->scheduledFlush = ++self->flushes;
        }
        auto ticket = std::make_shared<Ticket>(self, number);
        RunLoop::main().postAfter(kWriteDelay, [ticket] {
            auto s = ticket->state.lock();
            if (!s) return;
            s->unschedule(ticket->number);
            // The file is written off the main loop.
            GlobalQueue::async([s] { s->writePending(); });
        });
    }

    void unschedule(std::uint64_t number) {
        std::lock_guard<std::mutex> lock(mutex);
        if (scheduledFlush == number) scheduledFlush = 0;
    }
};

UserDefaults::UserDefaults(std::string dir) : state_(std::make_shared<State>()) {
    reopen(std::move(dir));
}

// Closing writes what has not been written yet.
UserDefaults::~UserDefaults() {
    state_->writePending();
}

namespace {
std::mutex& standardMutex() {
    static std::mutex m;
    return m;
}
std::unique_ptr<UserDefaults>& standardSlot() {
    static std::unique_ptr<UserDefaults> slot;
    return slot;
}
}  // namespace

UserDefaults& UserDefaults::standard() {
    std::lock_guard<std::mutex> lock(standardMutex());
    auto& slot = standardSlot();
    if (!slot) slot = std::make_unique<UserDefaults>(Settings::shared().get("data.dir"));
    return *slot;
}

void UserDefaults::resetStandard(const std::string& dir) {
    std::lock_guard<std::mutex> lock(standardMutex());
    auto& slot = standardSlot();
    if (!slot) {
        slot = std::make_unique<UserDefaults>(dir);
    } else {
        slot->reopen(dir);
    }
}

void UserDefaults::reopen(std::string dir) {
    State& s = *state_;
    std::lock_guard<std::mutex> writing(s.writeMutex);
    // What the store held before is written first, as a closing store does.
    s.writePendingLocked();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.dir = std::move(dir);
    const std::string path = joinPath(s.dir, kFileName);
    // A write that a crash interrupted leaves its temporary file behind.
    FileUtil::removeAtomicWriteLeftovers(path);
    s.values = loadObject(path);
    s.changes = 0;
    s.written = 0;
    s.folderSeen = FileUtil::isDirectory(s.dir);
}

void UserDefaults::setValue(const std::string& key, const nlohmann::json& value) {
    State& s = *state_;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (value.is_null() || value.is_discarded()) {
            if (s.values.erase(key) == 0) return;
        } else {
            const auto it = s.values.find(key);
            if (it != s.values.end() && sameValue(*it, value)) return;
            s.values[key] = value;
        }
        ++s.changes;
    }
    State::scheduleWrite(state_);
}

void UserDefaults::setString(const std::string& key, std::string_view value) {
    setValue(key, nlohmann::json(std::string(value)));
}

void UserDefaults::setBool(const std::string& key, bool value) {
    setValue(key, nlohmann::json(value));
}

void UserDefaults::setInteger(const std::string& key, std::int64_t value) {
    setValue(key, nlohmann::json(value));
}

void UserDefaults::setDouble(const std::string& key, double value) {
    setValue(key, std::isfinite(value) ? nlohmann::json(value) : nlohmann::json());
}

void UserDefaults::removeObject(const std::string& key) {
    setValue(key, nlohmann::json());
}

std::optional<nlohmann::json> UserDefaults::object(const std::string& key) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    const auto it = state_->values.find(key);
    if (it == state_->values.end()) return std::nullopt;
    return *it;
}

bool UserDefaults::contains(const std::string& key) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->values.contains(key);
}

std::vector<std::string> UserDefaults::keys() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    std::vector<std::string> out;
    for (const auto& item : state_->values.items()) out.push_back(item.key());
    return out;
}

std::optional<std::string> UserDefaults::string(const std::string& key) const {
    const auto value = object(key);
    if (!value) return std::nullopt;
    if (value->is_string()) return value->get<std::string>();
    if (value->is_number()) return value->dump();
    return std::nullopt;
}

std::optional<bool> UserDefaults::boolean(const std::string& key) const {
    const auto value = object(key);
    if (!value) return std::nullopt;
    if (value->is_boolean()) return value->get<bool>();
    if (value->is_number_integer()) return value->get<std::int64_t>() != 0;
    if (value->is_number_unsigned()) return value->get<std::uint64_t>() != 0;
    if (value->is_number_float()) return value->get<double>() != 0.0;
    if (value->is_string()) {
        const auto& s = value->get_ref<const std::string&>();
        if (s == "true" || s == "yes" || s == "1") return true;
        if (s == "false" || s == "no" || s == "0") return false;
    }
    return std::nullopt;
}

std::optional<std::int64_t> UserDefaults::integer(const std::string& key) const {
    const auto value = object(key);
    if (!value) return std::nullopt;
    if (value->is_number_unsigned()) {
        const auto u = value->get<std::uint64_t>();
        constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        return static_cast<std::int64_t>(u > kMax ? kMax : u);
    }
    if (value->is_number_integer()) return value->get<std::int64_t>();
    if (value->is_number_float()) {
        const double d = value->get<double>();
        if (std::isnan(d)) return std::nullopt;
        return saturatingTruncate(d);
    }
    if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
    if (value->is_string()) return parseInteger(value->get_ref<const std::string&>());
    return std::nullopt;
}

std::optional<double> UserDefaults::doubleValue(const std::string& key) const {
    const auto value = object(key);
    if (!value) return std::nullopt;
    if (value->is_number()) return value->get<double>();
    if (value->is_boolean()) return value->get<bool>() ? 1.0 : 0.0;
    if (value->is_string()) return parseDouble(value->get_ref<const std::string&>());
    return std::nullopt;
}

bool UserDefaults::synchronize() {
    return state_->writePending();
}

std::string UserDefaults::directory() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->dir;
}

std::string UserDefaults::filePath() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return joinPath(state_->dir, kFileName);
}

}  // namespace foundation
