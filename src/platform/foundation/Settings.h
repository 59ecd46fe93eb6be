#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// Every deployment value of the app (server address, IM, push and social keys, storage and
// receipt addresses, data and resource folders, device facts) is a setting with a compiled-in
// default. The compiled table lives in Settings.cpp; adding a key is one line there.
//
// A value is looked up in this order, the first that has the key wins:
//   1. set() (tests),
//   2. the environment: "QV_" + the key upper-cased with '.' and '-' as '_'
//      ("server.host" -> QV_SERVER_HOST); a variable that is set but empty counts,
//   3. the settings file named by QV_SETTINGS_FILE ("key = value" lines, '#' starts a comment
//      line, surrounding double quotes are stripped; read at construction and by reload()),
//   4. the compiled default.
// A leading "$HOME" in a default or file value is replaced by the user's home folder.
// Unknown keys read as "" unless one of the first three layers has them.
//
// Reads are thread-safe. The environment is read on each lookup; tests that change it should
// do so before starting other threads.
class Settings {
public:
    Settings();

    static Settings& shared();

    std::string get(const std::string& key) const;

    // Typed reads: `fallback` when the value is missing or malformed (trailing garbage,
    // out of range, not finite).
    std::int64_t getInt(const std::string& key, std::int64_t fallback = 0) const;
    double getDouble(const std::string& key, double fallback = 0.0) const;
    // "1", "true", "yes", "on" / "0", "false", "no", "off", any case.
    bool getBool(const std::string& key, bool fallback = false) const;

    // Test overrides; they beat every other layer until reset().
    void set(const std::string& key, std::string value);
    void unset(const std::string& key);
    // Drops every override and re-reads the settings file.
    void reset();
    // Re-reads the settings file (its path from QV_SETTINGS_FILE now); overrides stay.
    void reload();
    // Counts the calls above that can change a value, so a reader on a hot path may keep what it
    // read until the count moves (the environment is taken as set before the process starts).
    std::uint64_t generation() const { return generation_.load(std::memory_order_acquire); }

    // A value worked out from settings on a hot path, kept by its reader (e.g. in a thread_local
    // slot) and worked out again by `make` only once a setting has changed since.
    template <class T>
    struct DerivedValue {
        std::uint64_t generation = ~std::uint64_t{0};
        T value{};
    };
    // The common case: a text (an address, a header's value).
    using Derived = DerivedValue<std::string>;
    template <class T, class Make>
    const T& derived(DerivedValue<T>& slot, Make&& make) const {
        // Read before the values, so a change made meanwhile is caught by the next call.
        const std::uint64_t now = generation();
        if (slot.generation != now) {
            slot.value = make();
            slot.generation = now;
        }
        return slot.value;
    }

    // Every key with a compiled default, in table order.
    static std::vector<std::string> knownKeys();
    // The compiled default ("$HOME" expanded), "" for unknown keys.
    static std::string defaultValue(const std::string& key);
    // "server.host" -> "QV_SERVER_HOST".
    static std::string environmentName(const std::string& key);
    // The values of a settings file's text (the file layer above): the last line of a key wins.
    static std::map<std::string, std::string> parseFile(std::string_view text);

private:
    void loadFileLocked();

    mutable std::mutex mutex_;
    std::map<std::string, std::string> overrides_;
    std::map<std::string, std::string> fileValues_;
    std::atomic<std::uint64_t> generation_{0};
};

}  // namespace foundation
