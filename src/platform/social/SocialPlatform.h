#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace social {

// The three social platforms the app signs in with and shares to.
enum class Platform { WeChat, QQ, Weibo };

inline constexpr std::array<Platform, 3> kAllPlatforms = {Platform::WeChat, Platform::QQ, Platform::Weibo};

// The platform's name as users read it: "微信", "QQ", "微博".
std::string platformName(Platform platform);
// The key of the platform's settings ("wechat", "qq", "weibo"): "social.<key>.appId" and so on.
std::string_view settingsKey(Platform platform);

// Share targets, by the names the share panel hands over.
inline constexpr std::string_view kTargetWeChatSession = "wxsession";   // a WeChat friend chat
inline constexpr std::string_view kTargetWeChatTimeline = "wxtimeline"; // WeChat Moments
inline constexpr std::string_view kTargetQQ = "qq";
inline constexpr std::string_view kTargetWeibo = "sina";

// The platform a target posts to; nullopt for a name that is not a target.
std::optional<Platform> targetPlatform(std::string_view target);
// The target's name as users read it ("微信好友", "朋友圈", "QQ", "微博"); "" for a non-target.
std::string targetName(std::string_view target);

// Response codes of sign-ins and posts. 200 is success; everything else is a refusal.
namespace code {
inline constexpr int kSuccess = 200;
inline constexpr int kCancelled = 1000;      // the user declined
inline constexpr int kNotInstalled = 1001;   // the platform's app is not on the device
inline constexpr int kNotConfigured = 1002;  // set-up gave no application id for the platform
inline constexpr int kBusy = 1003;           // a sign-in is already waiting for its answer
inline constexpr int kNoPresenter = 1004;    // no screen left to show the kit's screen over
inline constexpr int kUnknownTarget = 1005;  // a post to a name that is not a share target
inline constexpr int kFailed = 1006;         // the platform reported an error
}  // namespace code

}  // namespace social
