#include "social/WeChatClient.h"

#include "foundation/Log.h"
#include "social/SocialKeys.h"

namespace social {

void WeChatClient::registerApp(const SocialKeys& keys) { scheme_ = keys.returnScheme(Platform::WeChat); }

bool WeChatClient::handleOpenURL(const foundation::Url& url) const {
    if (!scheme_ || url.scheme() != *scheme_) return false;
    // The URL itself stays out of the log: a platform's return URL may carry a code.
    QV_LOG("WeChat return URL handled");
    return true;
}

bool WeChatClient::handleOpenURL(std::string_view url) const {
    const auto parsed = foundation::Url::parse(url);
    return parsed && handleOpenURL(*parsed);
}

}  // namespace social
