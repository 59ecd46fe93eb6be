#include "foundation/Settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

namespace foundation {

namespace {

// Where package resources live when nothing overrides "resources.dir". The build may pass the
// source tree's folder in; otherwise "resources" is taken relative to the working directory.
#ifdef QV_SOURCE_DIR
constexpr const char* kResourcesDir = QV_SOURCE_DIR "/resources";
#else
constexpr const char* kResourcesDir = "resources";
#endif

struct DefaultEntry {
    const char* key;
    const char* value;
};

// The compiled defaults. One line per key.
constexpr DefaultEntry kDefaults[] = {
    {"server.host", "127.0.0.1:8080"},  // host and port; the app appends "/quenvox-web"
    {"server.scheme", "http"},
    {"im.appId", "1400000000"},
    {"im.accountType", "10000"},
    // The members of the in-process IM service's room groups on other devices, "GROUP=COUNT,..."
    // (scripts/run gives the fixture server's rooms).
    {"im.groupMembers", ""},
    {"social.wechat.appId", "wx0000000000000000"},
    {"social.wechat.secret", ""},
    {"social.qq.appId", "100000000"},
    {"social.qq.appKey", ""},
    {"social.weibo.appKey", "0000000000"},
    {"social.weibo.secret", ""},
    {"social.weibo.redirectUri", ""},
    {"social.appKey", ""},    // the share service's application key
    {"social.shareUrl", ""},  // the share service's web page, handed to WeChat and QQ
    // Whether each platform's app counts as installed on this device.
    {"social.wechat.installed", "1"},
    {"social.qq.installed", "1"},
    {"social.weibo.installed", "1"},
    // The profile the social kit's authorisation screen offers in the running app.
    {"social.demo.openId", "quenvox-demo-open-id"},
    {"social.demo.unionId", "quenvox-demo-union-id"},
    {"social.demo.userId", "quenvox-demo"},
    {"social.demo.name", "Quenvox体验用户"},
    {"social.demo.avatar", ""},
    {"social.demo.gender", "m"},
    {"push.accessId", "2200000000"},
    {"push.accessKey", ""},
    {"storage.domain", "http://127.0.0.1:8081"},
    {"storage.uploadUrl", "http://127.0.0.1:8081/upload"},
    {"iap.verifyUrl", "https://127.0.0.1:8443/verifyReceipt"},
    {"iap.verifyUrlSandbox", "https://127.0.0.1:8443/verifyReceipt"},
    {"service.phone", "4000000000"},
    {"data.dir", "$HOME/.local/share/quenvox"},
    {"resources.dir", kResourcesDir},
    {"screen.width", "375"},
    {"screen.height", "667"},
    {"screen.scale", "2"},
    {"font.path", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"},  // the one face text is measured (and drawn) with
    {"timezone", "Asia/Shanghai"},
    {"device.machine", "x86_64"},
    {"device.systemVersion", "9.0"},  // the phone system's version; Device::systemVersion() reads it
    // The device's one location fix (decimal degrees) and the place reverse geocoding names
    // there. Location services count as off while either coordinate is unset.
    {"location.latitude", ""},
    {"location.longitude", ""},
    {"location.province", ""},
    {"location.city", ""},
    {"location.district", ""},
    {"bundle.version", "1"},
    {"bundle.shortVersion", "1.0.0"},
    {"bundle.identifier", "net.quenvox.live"},  // named by the application receipt
    {"store.receiptKey", "quenvox-local-store-receipt-key"},  // signs the local store's receipts
    // How many times its seconds the console's waits for a state give it before they fail.
    {"console.waitScale", "1"},
};

const DefaultEntry* findDefault(const std::string& key) {
    for (const auto& entry : kDefaults) {
        if (key == entry.key) return &entry;
    }
    return nullptr;
}

std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        return pw->pw_dir;
    }
    return "/tmp";
}

// Replaces a leading "$HOME" (alone or followed by '/') with the home folder.
std::string expandHome(std::string value) {
    constexpr std::string_view kHome = "$HOME";
    if (value.compare(0, kHome.size(), kHome) == 0 &&
        (value.size() == kHome.size() || value[kHome.size()] == '/')) {
        value.replace(0, kHome.size(), homeDirectory());
    }
    return value;
}

std::string_view trim(std::string_view s) {
    const char* ws = " \t\r\n\f\v";
    const auto first = s.find_first_not_of(ws);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(ws);
    return s.substr(first, last - first + 1);
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

Settings::Settings() {
    std::lock_guard<std::mutex> lock(mutex_);
    loadFileLocked();
}

Settings& Settings::shared() {
    static Settings instance;
    return instance;
}

std::string Settings::environmentName(const std::string& key) {
    std::string name = "QV_";
    name.reserve(3 + key.size());
    for (char c : key) {
        if (c == '.' || c == '-') {
            name.push_back('_');
        } else {
            name.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        }
    }
    return name;
}

std::vector<std::string> Settings::knownKeys() {
    std::vector<std::string> keys;
    for (const auto& entry : kDefaults) keys.emplace_back(entry.key);
    return keys;
}

std::string Settings::defaultValue(const std::string& key) {
    const DefaultEntry* entry = findDefault(key);
    return entry != nullptr ? expandHome(entry->value) : std::string();
}

std::string Settings::get(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = overrides_.find(key); it != overrides_.end()) return it->second;
    if (const char* env = std::getenv(environmentName(key).c_str()); env != nullptr) return env;
    if (auto it = fileValues_.find(key); it != fileValues_.end()) return it->second;
    return defaultValue(key);
}

std::int64_t Settings::getInt(const std::string& key, std::int64_t fallback) const {
    const std::string value = get(key);
    const std::string_view text = trim(value);
    if (text.empty()) return fallback;
    std::string_view digits = text;
    if (digits.front() == '+') {  // from_chars takes '-' but not '+'
        digits.remove_prefix(1);
        if (digits.empty() || digits.front() == '-') return fallback;
    }
    std::int64_t result = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
    if (ec != std::errc() || end != digits.data() + digits.size()) return fallback;
    return result;
}

double Settings::getDouble(const std::string& key, double fallback) const {
    const std::string value = get(key);
    std::string_view text = trim(value);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return fallback;
    }
    if (text.empty()) return fallback;
    double result = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(result)) {
        return fallback;
    }
    return result;
}

bool Settings::getBool(const std::string& key, bool fallback) const {
    const std::string value = lower(trim(get(key)));
    if (value == "1" || value == "true" || value == "yes" || value == "on") return true;
    if (value == "0" || value == "false" || value == "no" || value == "off") return false;
    return fallback;
}

void Settings::set(const std::string& key, std::string value) {
    std::lock_guard<std::mutex> lock(mutex_);
    overrides_[key] = std::move(value);
    generation_.fetch_add(1, std::memory_order_release);
}

void Settings::unset(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    overrides_.erase(key);
    generation_.fetch_add(1, std::memory_order_release);
}

void Settings::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    overrides_.clear();
    loadFileLocked();
    generation_.fetch_add(1, std::memory_order_release);
}

void Settings::reload() {
    std::lock_guard<std::mutex> lock(mutex_);
    loadFileLocked();
    generation_.fetch_add(1, std::memory_order_release);
}

std::map<std::string, std::string> Settings::parseFile(std::string_view text) {
    std::map<std::string, std::string> values;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = trim(line.substr(0, eq));
        std::string_view value = trim(line.substr(eq + 1));
        if (key.empty()) continue;
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        values[std::string(key)] = expandHome(std::string(value));
    }
    return values;
}

void Settings::loadFileLocked() {
    fileValues_.clear();
    const char* path = std::getenv("QV_SETTINGS_FILE");
    if (path == nullptr || *path == '\0') return;
    std::ifstream in(path, std::ios::binary);
    if (!in) return;  // a missing file means "no file layer"
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fileValues_ = parseFile(text);
}

}  // namespace foundation
