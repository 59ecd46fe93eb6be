/*
 * Turns a signed-in user into the per-platform profile dictionary a sign-in answers with, builds
 * the demo user the authorisation screen offers from settings, and filters avatar addresses. Both
 * the demo path and SocialKit's finishing step pass avatars through acceptedAvatarUrl before they
 * reach a profile.
 */
#include "social/SocialAccount.h"

#include <nlohmann/json.hpp>

#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "foundation/Url.h"

namespace social {

foundation::JsonValue SocialAccount::profile(Platform platform) const {
    // The five shared keys go in first; the switch below only adds keys, so no platform loses
    // them.
    foundation::Json dict = {
        {"openId", openId},       {"unionId", unionId},     {"userId", platformUserId},
        {"userName", userName},   {"avatarUrl", avatarUrl},
    };
    switch (platform) {
        case Platform::QQ:
            dict["nickname"] = userName;
            dict["figureurl_qq_2"] = avatarUrl;
            if (gender != Gender::Unknown) dict["gender"] = gender == Gender::Male ? "男" : "女";
            break;
        case Platform::WeChat:
            dict["nickname"] = userName;
            dict["sex"] = gender == Gender::Male ? 1 : gender == Gender::Female ? 2 : 0;
            break;
        case Platform::Weibo:
            dict["gender"] = gender == Gender::Male ? "m" : gender == Gender::Female ? "f" : "n";
            break;
    }
    return foundation::JsonValue(std::move(dict));
}

SocialAccount SocialAccount::demoFromSettings() {
    const auto& settings = foundation::Settings::shared();
    SocialAccount account;
    account.openId = settings.get("social.demo.openId");
    account.unionId = settings.get("social.demo.unionId");
    account.platformUserId = settings.get("social.demo.userId");
    account.userName = settings.get("social.demo.name");
    account.avatarUrl = acceptedAvatarUrl(settings.get("social.demo.avatar"));
    // Trimmed and lower-cased first, so " M " reads as male, while "male" or "x" gives Unknown.
    const std::string gender = foundation::Text::asciiLower(foundation::Text::trim(settings.get("social.demo.gender")));
    account.gender = gender == "m" ? Gender::Male : gender == "f" ? Gender::Female : Gender::Unknown;
    return account;
}

std::string SocialAccount::acceptedAvatarUrl(std::string_view url) {
    const auto parsed = foundation::Url::parse(url);
    if (!parsed || (parsed->scheme() != "http" && parsed->scheme() != "https") || parsed->host().empty()) return {};
    return std::string(url);
}

}  // namespace social
