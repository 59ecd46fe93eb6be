#pragma once

#include <string>
#include <string_view>

#include "foundation/JsonValue.h"
#include "social/SocialPlatform.h"

namespace social {

enum class Gender { Unknown, Male, Female };

// A user as a platform describes them after a sign-in. The kit keeps the last one per platform
// (its stored account); the access token the platform issued stays inside the kit.
struct SocialAccount {
    std::string openId;          // the user's id within this app
    std::string unionId;         // the user's id across the platform's apps
    std::string platformUserId;  // the user's id on the platform
    std::string avatarUrl;       // http or https only (see acceptedAvatarUrl)
    std::string userName;
    Gender gender = Gender::Unknown;

    bool operator==(const SocialAccount&) const = default;

    // The profile dictionary a sign-in answers with. Every platform's has "openId", "unionId",
    // "userId", "userName" and "avatarUrl"; each adds its own spelling of the rest:
    //   QQ      "nickname", "figureurl_qq_2" (the avatar) and "gender" "男" / "女" (absent
    //           when unknown);
    //   WeChat  "nickname" and "sex" 1 (male), 2 (female) or 0;
    //   Weibo   "gender" "m", "f" or "n".
    foundation::JsonValue profile(Platform platform) const;

    // The profile the running app's authorisation screen offers: "social.demo.openId",
    // ".unionId", ".userId", ".name", ".avatar" and ".gender" ("m" or "f"; else unknown).
    static SocialAccount demoFromSettings();

    // The avatar address as accepted from a platform: an http or https URL with a host, kept as
    // given; anything else (another scheme, no host, malformed text) gives "".
    static std::string acceptedAvatarUrl(std::string_view url);
};

}  // namespace social
