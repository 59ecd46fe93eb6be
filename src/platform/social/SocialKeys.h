#pragma once

#include <optional>
#include <string>

#include "social/SocialPlatform.h"

namespace social {

// What the app hands the kit at start-up: the share service's application key and each
// platform's keys. Kept in memory by the kit; none of it is ever written to the log.
struct SocialKeys {
    struct WeChatKeys {
        std::string appId;  // "wx" and 16 hex digits; also the scheme of WeChat's return URLs
        std::string secret;
        std::string webPageUrl;  // the share service's web page
    };
    struct QQKeys {
        std::string appId;  // 10 digits
        std::string appKey;
        std::string webPageUrl;
    };
    struct WeiboKeys {
        std::string appKey;  // 9 digits
        std::string secret;
        std::string redirectUri;  // the kit's web callback page
    };

    std::string appKey;  // the share service's application key
    WeChatKeys weChat;
    QQKeys qq;
    WeiboKeys weibo;

    // From the settings "social.appKey", "social.shareUrl" (the web page of WeChat and QQ),
    // "social.wechat.appId" / ".secret", "social.qq.appId" / ".appKey" and "social.weibo.appKey" /
    // ".secret" / ".redirectUri".
    static SocialKeys fromSettings();

    // The id the platform knows the app by: WeChat's and QQ's app id, Weibo's app key.
    const std::string& appId(Platform platform) const;
    // The scheme of the URLs the platform's app opens to hand control back (lower case):
    // the WeChat app id itself, "tencent" + the QQ app id, "wb" + the Weibo app key. None when
    // the platform has no id.
    std::optional<std::string> returnScheme(Platform platform) const;
};

}  // namespace social
