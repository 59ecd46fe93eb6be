#pragma once

// Which social apps count as installed on the machine under test: the social kit reads
// "social.<app>.installed" on every call, so a test changes it at any time.

#include <span>
#include <string>

#include "foundation/Settings.h"
#include "social/SocialPlatform.h"

namespace qvtest {

struct InstalledApps {
    InstalledApps() = delete;

    static std::string key(social::Platform platform) {
        return "social." + std::string(social::settingsKey(platform)) + ".installed";
    }
    // Exactly these apps count as installed.
    static void only(std::span<const social::Platform> platforms) {
        auto& settings = foundation::Settings::shared();
        for (auto p : social::kAllPlatforms) settings.set(key(p), "0");
        for (auto p : platforms) settings.set(key(p), "1");
    }
};

}  // namespace qvtest
