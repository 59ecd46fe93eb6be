/*
 * Reads the app's social keys from settings and derives each platform's id and the return-URL
 * scheme that decides whether the kit treats the platform as configured.
 */
#include "social/SocialKeys.h"

#include "foundation/Settings.h"
#include "foundation/Text.h"

namespace social {

SocialKeys SocialKeys::fromSettings() {
    const auto& settings = foundation::Settings::shared();
    SocialKeys keys;
    keys.appKey = settings.get("social.appKey");
    const std::string webPage = settings.get("social.shareUrl");
    // One share-page setting feeds both WeChat and QQ; Weibo takes its own redirect address
    // instead.
    keys.weChat = {settings.get("social.wechat.appId"), settings.get("social.wechat.secret"), webPage};
    keys.qq = {settings.get("social.qq.appId"), settings.get("social.qq.appKey"), webPage};
    keys.weibo = {settings.get("social.weibo.appKey"), settings.get("social.weibo.secret"),
                  settings.get("social.weibo.redirectUri")};
    return keys;
}

const std::string& SocialKeys::appId(Platform platform) const {
    switch (platform) {
        case Platform::WeChat: return weChat.appId;
        case Platform::QQ: return qq.appId;
        case Platform::Weibo: return weibo.appKey;
    }
    // Reached only by a value outside the three enumerators; falls back to WeChat's id.
    return weChat.appId;
}

std::optional<std::string> SocialKeys::returnScheme(Platform platform) const {
    // Trimmed first, so an id of only spaces counts as absent; " 1234567890 " for QQ gives
    // "tencent1234567890".
    const std::string id = foundation::Text::trim(appId(platform));
    if (id.empty()) return std::nullopt;
    switch (platform) {
        case Platform::WeChat: return foundation::Text::asciiLower(id);
        case Platform::QQ: return "tencent" + foundation::Text::asciiLower(id);
        case Platform::Weibo: return "wb" + foundation::Text::asciiLower(id);
    }
    return std::nullopt;
}

}  // namespace social
