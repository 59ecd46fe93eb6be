#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// Persistent key -> JSON value store (texts, integers, doubles, booleans, arrays, objects) kept
// in one file, "<dir>/defaults.json". It can hold the session ticket, so:
//   - a value set is readable at once; the file is written later, off the calling thread: a
//     change schedules one write kWriteDelay seconds later on the main loop's clock, which runs
//     on foundation::GlobalQueue, so a burst of changes costs one write and the main loop none.
//     synchronize() writes at once (waiting for a write under way), and so does closing the
//     store (its destructor, at the process's normal exit; reopening the standard store);
//   - setting a value equal to the stored one (same JSON kinds and values throughout), or
//     removing a key that is not there, changes nothing and writes nothing;
//   - every write is atomic (temporary file in the same folder, fsync, rename, fsync of the
//     folder): after a crash, even one in the middle of a write, the file holds either the old
//     or the new content, whole. Writes happen one at a time, in the order of the changes;
//   - the file is owner-only (0600) whatever the umask, and a missing folder is created 0700 on
//     the first write. A folder that existed (or was created) and has been removed since is not
//     made again: the store's writes then fail, and what it held is lost at closing.
// At opening, temporary files left by an interrupted write are removed, and a file that cannot
// be loaded (truncated, not a JSON object, nested too deeply, unreadable, or not a regular file
// at all: a directory or a named pipe is never opened for reading) is moved aside to
// "defaults.json.unreadable" with a debug line; the store then starts empty.
//
// Storing a null value removes the key. Nested values are stored as given.
// Getters are lenient in the way a settings store usually is (see each one); a value of a
// shape that cannot be converted reads as absent.
//
// Thread-safe; the app uses it from the main thread.
class UserDefaults {
public:
    // Opens (and creates on first write) the store in `dir`.
    explicit UserDefaults(std::string dir);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The app's store, in the folder named by the setting "data.dir" (opened on first use).
    static UserDefaults& standard();
    // Tests: closes standard() (writing what it has not written yet) and reopens it over `dir`,
    // reading what is on disk there now. References to standard() stay valid. Reopening over
    // the same folder simulates an app restart.
    static void resetStandard(const std::string& dir);

    // How long after a change the file is written, in seconds of the main loop's clock.
    static constexpr double kWriteDelay = 0.5;

    // Writers: the value is readable at once and written within kWriteDelay (see above); a null
    // value removes the key.
    void setValue(const std::string& key, const nlohmann::json& value);
    void setString(const std::string& key, std::string_view value);
    void setBool(const std::string& key, bool value);
    void setInteger(const std::string& key, std::int64_t value);
    // JSON has no representation for NaN or infinity: a non-finite value removes the key.
    void setDouble(const std::string& key, double value);
    void removeObject(const std::string& key);

    // A text value; numbers are given as their decimal text.
    std::optional<std::string> string(const std::string& key) const;
    // A boolean; numbers are true when non-zero; texts "true"/"yes"/"1" and "false"/"no"/"0".
    std::optional<bool> boolean(const std::string& key) const;
    // An integer; doubles are truncated toward zero (saturating); booleans give 0 or 1;
    // texts holding a whole decimal number are parsed.
    std::optional<std::int64_t> integer(const std::string& key) const;
    // A double from any number, a boolean, or a decimal text.
    std::optional<double> doubleValue(const std::string& key) const;
    // The stored value whatever its kind; nullopt when absent.
    std::optional<nlohmann::json> object(const std::string& key) const;

    bool contains(const std::string& key) const;
    std::vector<std::string> keys() const;

    // Writes the content now when the file does not hold it yet (a change not written, or a
    // write that failed), after any write under way. True when the file on disk holds the
    // current content.
    bool synchronize();

    // The store's folder and file.
    std::string directory() const;
    std::string filePath() const;

private:
    struct State;

    void reopen(std::string dir);

    // Shared with the write jobs under way, which outlive neither it nor their purpose.
    std::shared_ptr<State> state_;
};

}  // namespace foundation
