/*
 * Maps platforms and share-target names to the names users read and to settings keys; both WeChat
 * targets map to the one WeChat platform.
 */
#include "social/SocialPlatform.h"

namespace social {

std::string platformName(Platform platform) {
    switch (platform) {
        case Platform::WeChat: return "微信";
        case Platform::QQ: return "QQ";
        case Platform::Weibo: return "微博";
    }
    // Reached only for a value outside the enum, which gets an empty string.
    return {};
}

std::string_view settingsKey(Platform platform) {
    switch (platform) {
        case Platform::WeChat: return "wechat";
        case Platform::QQ: return "qq";
        case Platform::Weibo: return "weibo";
    }
    return {};
}

std::optional<Platform> targetPlatform(std::string_view target) {
    if (target == kTargetWeChatSession || target == kTargetWeChatTimeline) return Platform::WeChat;
    if (target == kTargetQQ) return Platform::QQ;
    if (target == kTargetWeibo) return Platform::Weibo;
    return std::nullopt;
}

// Unlike platformName, this tells the two WeChat targets apart, and it also returns "" for a name
// that is not a target.
std::string targetName(std::string_view target) {
    if (target == kTargetWeChatSession) return "微信好友";
    if (target == kTargetWeChatTimeline) return "朋友圈";
    if (target == kTargetQQ) return "QQ";
    if (target == kTargetWeibo) return "微博";
    return {};
}

}  // namespace social
