/*
 * Checks the layered Settings store. A value comes from an in-process set override first, else
 * from an environment variable named by environmentName, else from a settings file pointed to by
 * QV_SETTINGS_FILE, else from a compiled default. EnvScope sets or clears environment variables
 * for one scope so that each case sees a known environment, and TempDir supplies the files. Other
 * tests cover the file syntax, reload, typed getters with fallbacks and the shared instance. They
 * also cover the generation counter, which changes move and reads leave alone, and which Derived
 * slots rely on to rebuild cached texts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Settings.h"
#include "support/TempDir.h"

using foundation::Settings;

namespace {

// Sets (or unsets, for nullopt) an environment variable for the scope and restores it after.
class EnvScope {
public:
    // The old value is read before apply overwrites it. An unset variable leaves saved_ empty, so
    // the destructor unsets it again.
    EnvScope(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) saved_ = old;
        apply(value);
    }
    // Restores whatever was there before, including absence.
    ~EnvScope() { apply(saved_); }
    // Copying is deleted so that two objects never restore the same variable.
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    // nullopt means unset, which is distinct from being set to an empty string; setenv is called
    // with overwrite on.
    void apply(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name_.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }
    std::string name_;
    // nullopt when the variable was absent at construction.
    std::optional<std::string> saved_;
};

}  // namespace

TEST(SettingsTest, PrecedenceIsSetThenEnvironmentThenFileThenDefault) {
    qvtest::TempDir tmp;
    // The file sets only server.host.
    const std::string file = tmp.write("settings.conf", "server.host = file-host:1\n");
    struct Case {
        bool withFile;
        std::optional<std::string> env;
        std::optional<std::string> set;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {false, std::nullopt, std::nullopt, "127.0.0.1:8080"},
        {true, std::nullopt, std::nullopt, "file-host:1"},
        {true, "env-host:2", std::nullopt, "env-host:2"},
        {false, "env-host:2", std::nullopt, "env-host:2"},
        {true, "", std::nullopt, ""},  // set but empty still overrides
        {true, "env-host:2", "set-host:3", "set-host:3"},
        {false, std::nullopt, "set-host:3", "set-host:3"},
    };
    for (const auto& tc : cases) {
        // The scopes live inside the loop body, so each case restores the environment before the
        // next one starts.
        EnvScope fileEnv("QV_SETTINGS_FILE", tc.withFile ? std::optional(file) : std::nullopt);
        EnvScope hostEnv("QV_SERVER_HOST", tc.env);
        // A new Settings for each case, built after the environment is in place.
        Settings settings;
        if (tc.set) settings.set("server.host", *tc.set);
        EXPECT_EQ(settings.get("server.host"), tc.expected)
            << "file=" << tc.withFile << " env=" << tc.env.value_or("(unset)")
            << " set=" << tc.set.value_or("(unset)");
        settings.reset();  // drops the override, keeps the other layers
        if (tc.set) {
            // After reset the override is gone, so the value falls back to the environment, file
            // or default, none of which equals the set value.
            EXPECT_NE(settings.get("server.host"), *tc.set);
        }
    }
}

TEST(SettingsTest, CompiledDefaults) {
    // No file and a fixed HOME, so defaults built from HOME, such as data.dir, are predictable.
    EnvScope fileEnv("QV_SETTINGS_FILE", std::nullopt);
    EnvScope home("HOME", "/home/tester");
    Settings settings;
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"server.host", "127.0.0.1:8080"},
        {"server.scheme", "http"},
        {"im.appId", "1400000000"},
        {"im.accountType", "10000"},
        {"im.groupMembers", ""},
        {"social.wechat.appId", "wx0000000000000000"},
        {"social.wechat.secret", ""},
        {"social.qq.appId", "100000000"},
        {"social.weibo.appKey", "0000000000"},
        {"push.accessId", "2200000000"},
        {"storage.domain", "http://127.0.0.1:8081"},
        {"storage.uploadUrl", "http://127.0.0.1:8081/upload"},
        {"iap.verifyUrl", "https://127.0.0.1:8443/verifyReceipt"},
        {"iap.verifyUrlSandbox", "https://127.0.0.1:8443/verifyReceipt"},
        {"service.phone", "4000000000"},
        {"data.dir", "/home/tester/.local/share/quenvox"},
        {"screen.width", "375"},
        {"screen.height", "667"},
        {"screen.scale", "2"},
        {"font.path", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"},
        {"timezone", "Asia/Shanghai"},
        {"device.machine", "x86_64"},
        {"device.systemVersion", "9.0"},
        {"location.latitude", ""},
        {"bundle.version", "1"},
        {"bundle.shortVersion", "1.0.0"},
        {"bundle.identifier", "net.quenvox.live"},
        {"console.waitScale", "1"},
    };
    for (const auto& [key, value] : expected) {
        // Each key's variable is cleared so that a value set on the test machine cannot mask the
        // default.
        EnvScope clear(Settings::environmentName(key), std::nullopt);
        EXPECT_EQ(settings.get(key), value) << key;
    }
    // An unknown key reads as an empty string.
    EXPECT_EQ(settings.get("no.such.key"), "");
    const std::string resources = Settings::defaultValue("resources.dir");
    // resources.dir depends on the install layout, so only its last path part is checked.
    EXPECT_TRUE(resources == "resources" || resources.ends_with("/resources")) << resources;
    // knownKeys holds more keys than are listed above.
    EXPECT_EQ(Settings::knownKeys().size(), 49u);
}

TEST(SettingsTest, EnvironmentNames) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"server.host", "QV_SERVER_HOST"},
        {"social.wechat.appId", "QV_SOCIAL_WECHAT_APPID"},
        {"iap.verify-url", "QV_IAP_VERIFY_URL"},
        {"timezone", "QV_TIMEZONE"},
    };
    // Dots and dashes become underscores, letters go upper case, and QV_ is prefixed:
    // iap.verify-url gives QV_IAP_VERIFY_URL.
    for (const auto& [key, env] : cases) EXPECT_EQ(Settings::environmentName(key), env);
}

TEST(SettingsTest, SettingsFileSyntax) {
    qvtest::TempDir tmp;
    // The lines cover plain and indented comments, a blank line, padding around key and value with
    // a CRLF ending, and a quoted value with inner spaces. They also cover a line without '=', a
    // '#' inside a value, $HOME expansion, an unknown key, an empty key and a repeated key.
    const std::string file = tmp.write("settings.conf",
                                       "# a comment line\n"
                                       "\n"
                                       "  im.appId   =   1400009999  \r\n"
                                       "service.phone=\"  400 800  \"\n"
                                       "no equals sign here\n"
                                       "  # indented comment = not a value\n"
                                       "storage.domain = http://cdn.example.test/#frag\n"
                                       "data.dir = $HOME/qv\n"
                                       "custom.later = added by a later release\n"
                                       "= no key\n"
                                       "im.appId = 1400000001\n");
    EnvScope fileEnv("QV_SETTINGS_FILE", file);
    EnvScope home("HOME", "/home/tester");
    // Each key read below has its variable cleared, so the file layer shows through.
    EnvScope noAppId("QV_IM_APPID", std::nullopt);
    EnvScope noPhone("QV_SERVICE_PHONE", std::nullopt);
    EnvScope noDomain("QV_STORAGE_DOMAIN", std::nullopt);
    EnvScope noDataDir("QV_DATA_DIR", std::nullopt);
    Settings settings;
    EXPECT_EQ(settings.get("im.appId"), "1400000001");  // the later line wins
    EXPECT_EQ(settings.get("service.phone"), "  400 800  ");
    // A '#' inside a value is kept as part of it, not treated as a comment.
    EXPECT_EQ(settings.get("storage.domain"), "http://cdn.example.test/#frag");
    EXPECT_EQ(settings.get("data.dir"), "/home/tester/qv");
    // Keys outside the compiled list are still read from the file.
    EXPECT_EQ(settings.get("custom.later"), "added by a later release");
    EXPECT_EQ(settings.get(""), "");

    // reload() picks up a changed file; a missing file just removes the file layer.
    tmp.write("settings.conf", "im.appId = 1400000002\n");
    // The rewritten file no longer sets service.phone, so after reload it falls back to its
    // default.
    settings.reload();
    EXPECT_EQ(settings.get("im.appId"), "1400000002");
    EXPECT_EQ(settings.get("service.phone"), "4000000000");
    // Pointing at a file that does not exist leaves only the environment and the defaults.
    EnvScope missing("QV_SETTINGS_FILE", tmp.file("missing.conf"));
    settings.reload();
    EXPECT_EQ(settings.get("im.appId"), "1400000000");
}

TEST(SettingsTest, TypedGettersFallBackOnMalformedValues) {
    EnvScope noFile("QV_SETTINGS_FILE", std::nullopt);
    EnvScope noWidth("QV_SCREEN_WIDTH", std::nullopt);
    Settings settings;
    struct Case {
        std::string value;
        std::int64_t asInt;  // fallback -1
        double asDouble;     // fallback -1.5
        int asBool;          // fallback 2 (neither)
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"42", 42, 42.0, 2},
        {" 7 ", 7, 7.0, 2},
        {"+3", 3, 3.0, 2},
        {"+-3", -1, -1.5, 2},
        {"-12", -12, -12.0, 2},
        {"2.5", -1, 2.5, 2},
        {"1e3", -1, 1000.0, 2},
        {"12abc", -1, -1.5, 2},
        {"", -1, -1.5, 2},
        {"99999999999999999999", -1, 1e20, 2},  // out of range for an integer
        {"inf", -1, -1.5, 2},
        {"nan", -1, -1.5, 2},
        {"0x10", -1, -1.5, 2},
        {"1", 1, 1.0, 1},
        {"0", 0, 0.0, 0},
        {"TRUE", -1, -1.5, 1},
        {"yes", -1, -1.5, 1},
        {"On", -1, -1.5, 1},
        {"false", -1, -1.5, 0},
        {"no", -1, -1.5, 0},
        {"off", -1, -1.5, 0},
        {"maybe", -1, -1.5, 2},
    };
    // clang-format on
    for (const auto& tc : cases) {
        // set overrides every other layer, so each case reads exactly its own value.
        settings.set("typed.value", tc.value);
        SCOPED_TRACE("value '" + tc.value + "'");
        // getInt takes an optional sign and surrounding spaces. It rejects fractions, exponents,
        // hex, trailing text, "+-" and values beyond int64.
        EXPECT_EQ(settings.getInt("typed.value", -1), tc.asInt);
        // getDouble also takes decimals, exponents and over-long integers, but rejects inf, nan
        // and hex.
        EXPECT_EQ(settings.getDouble("typed.value", -1.5), tc.asDouble);
        // Text that is neither true nor false is read with both fallbacks, to show the fallback
        // itself comes back.
        if (tc.asBool == 2) {
            EXPECT_TRUE(settings.getBool("typed.value", true));
            EXPECT_FALSE(settings.getBool("typed.value", false));
        } else {
            // The fallback is the opposite of the expected value, so a match proves the text was
            // parsed.
            EXPECT_EQ(settings.getBool("typed.value", tc.asBool == 0), tc.asBool == 1);
        }
    }
    // The one-argument getInt reads the default 375, since no file is set and QV_SCREEN_WIDTH is
    // cleared.
    EXPECT_EQ(settings.getInt("screen.width"), 375);
}

TEST(SettingsTest, SharedInstanceOverridesAndReset) {
    EnvScope noFile("QV_SETTINGS_FILE", std::nullopt);
    EnvScope noPhone("QV_SERVICE_PHONE", std::nullopt);
    Settings& shared = Settings::shared();
    // shared() returns the same instance on every call.
    EXPECT_EQ(&shared, &Settings::shared());
    shared.set("bundle.version", "77");
    EXPECT_EQ(shared.get("bundle.version"), "77");
    shared.unset("bundle.version");
    shared.set("service.phone", "123");
    // reset clears every override, here the one on service.phone. With the file and the variable
    // cleared, that leaves the compiled default.
    shared.reset();
    EXPECT_EQ(shared.get("service.phone"), Settings::defaultValue("service.phone"));
}

TEST(SettingsTest, EveryChangeMovesTheGenerationAndReadingDoesNot) {
    Settings settings;
    struct Step {
        const char* what;
        std::function<void()> run;
        bool moves;
    };
    const std::vector<Step> steps = {
        {"get", [&] { (void)settings.get("font.path"); }, false},
        {"set", [&] { settings.set("font.path", "/x.ttf"); }, true},
        {"set to the same value", [&] { settings.set("font.path", "/x.ttf"); }, true},
        {"unset", [&] { settings.unset("font.path"); }, true},
        {"reload", [&] { settings.reload(); }, true},
        {"reset", [&] { settings.reset(); }, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Only whether the generation changed is checked, not by how much.
        const auto before = settings.generation();
        step.run();
        EXPECT_EQ(settings.generation() != before, step.moves);
    }
}

TEST(SettingsTest, ADerivedTextIsWorkedOutAgainOnlyAfterAChange) {
    EnvScope noHost("QV_SERVER_HOST", std::nullopt);
    Settings settings;
    // The slot holds the cached text. derived reruns the maker only when the settings changed
    // since the slot was filled.
    Settings::Derived slot;
    int made = 0;
    const auto url = [&] {
        return settings.derived(slot, [&] {
            ++made;
            return "http://" + settings.get("server.host");
        });
    };
    settings.set("server.host", "127.0.0.1:1");
    EXPECT_EQ(url(), "http://127.0.0.1:1");
    EXPECT_EQ(url(), "http://127.0.0.1:1");
    // The second call reused the cached text.
    EXPECT_EQ(made, 1);
    settings.set("server.host", "127.0.0.1:2");
    EXPECT_EQ(url(), "http://127.0.0.1:2");
    settings.reset();
    EXPECT_EQ(url(), "http://" + Settings::defaultValue("server.host"));
    // Three builds: after the first set, after the second set, and after the reset.
    EXPECT_EQ(made, 3);
}
