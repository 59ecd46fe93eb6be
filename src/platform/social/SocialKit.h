#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/JsonValue.h"
#include "foundation/Url.h"
#include "social/ShareContent.h"
#include "social/SocialAccount.h"
#include "social/SocialKeys.h"
#include "social/SocialPlatform.h"
#include "social/WeChatClient.h"
#include "ui/Image.h"
#include "ui/ViewController.h"

namespace social {

// The answer of a sign-in: code 200 with the platform's profile dictionary
// (SocialAccount::profile), or a refusal code (social::code) with an error text and no profile.
// It never carries the access token: the app only ever sends the platform user id on.
struct AuthorizeResponse {
    int code = code::kFailed;
    std::string errorText;
    foundation::JsonValue profile;

    bool ok() const { return code == code::kSuccess; }
};

// Sign-in and sharing with WeChat, QQ and Weibo.
//
// No social app exists on this platform, so the kit stands in for them: in the running app it
// shows its own small screens over the caller's screen (an authorisation question offering the
// demo profile from the "social.demo.*" settings, a "shared to ..." confirmation), and tests
// script the platforms' answers instead (scriptAuthorization, scriptPosts) and read the recorded
// posts.
//
// Set-up: setup() keeps the keys in memory (none of them is ever logged) and registers the
// WeChat app id with the WeChat client. A platform without an id answers kNotConfigured.
//
// Installed apps: isInstalled() reads "social.<wechat|qq|weibo>.installed" on every call, so a
// test may change it at any time.
//
// Sign-in (authorize): answers exactly once and always on a later main-loop turn, on the main
// loop. Refused at once (still on a later turn) when the app is not installed, the platform has
// no id, the presenter is gone, or another sign-in is still waiting for its answer; a refused
// call leaves the waiting one alone. Otherwise the question is shown (or the script decides)
// and the answer follows the user's choice: 200 with the profile, kCancelled when the user
// declines or the question goes away with its presenter. A 200 answer replaces the platform's
// stored account (account()); any other answer leaves it as it was. The presenter and the
// receiver are held weakly: an answer whose receiver has died is dropped (the sign-in still
// completes and the account is still stored).
//
// Posting (post): completes exactly once on a later turn with 200 (shared) or a failure code
// (an unknown target, the target's app not installed, no id, the presenter gone). The image is
// the decoded image itself: the kit never fetches anything. The running app shows the "shared
// to ..." confirmation over the presenter and completes with 200 when it closes (also when it
// goes away with its presenter: the post went out when it showed).
//
// Main thread only.
class SocialKit {
public:
    using AuthorizeAnswer = std::function<void(const AuthorizeResponse& response)>;
    using PostCompletion = std::function<void(int code)>;

    // How a scripted platform answers every sign-in until the script changes.
    struct AuthorizationScript {
        enum class Outcome { Authorize, Refuse, Error, NoAnswer };
        Outcome outcome = Outcome::Authorize;
        SocialAccount account;    // Authorize: the user the platform reports
        std::string accessToken;  // Authorize: what the platform issues (kept by the kit only)
        int code = code::kFailed;  // Error
        std::string errorText;     // Error

        static AuthorizationScript authorize(SocialAccount account, std::string accessToken);
        // The user declines: kCancelled.
        static AuthorizationScript refuse();
        static AuthorizationScript error(int code, std::string errorText);
        // The platform never answers: the sign-in stays waiting.
        static AuthorizationScript noAnswer();
    };

    // How a scripted platform completes every accepted post: with `code`, or never (none).
    struct PostScript {
        std::optional<int> code = code::kSuccess;

        static PostScript complete(int code) { return {code}; }
        static PostScript noAnswer() { return {std::nullopt}; }
    };

    static SocialKit& shared();
    // Tests: a fresh kit (not set up, no accounts, no share data, no scripts, recording on).
    // References obtained from shared() earlier dangle; answers the old kit still owed are
    // dropped.
    static void resetShared();

    SocialKit();
    ~SocialKit();
    SocialKit(const SocialKit&) = delete;
    SocialKit& operator=(const SocialKit&) = delete;

    // --- set-up
    void setup(SocialKeys keys);
    const SocialKeys& keys() const { return keys_; }
    // Whether set-up gave the platform its id.
    bool isConfigured(Platform platform) const;

    bool isInstalled(Platform platform) const;

    // --- sign-in
    // `receiver` (may be null: the answer always runs) is whoever the answer is for.
    void authorize(Platform platform, const std::shared_ptr<ui::ViewController>& presenter,
                   const std::shared_ptr<const void>& receiver, AuthorizeAnswer answer);
    bool isAuthorizing() const { return pending_.has_value(); }
    // The stored account of the platform's last successful sign-in.
    std::optional<SocialAccount> account(Platform platform) const;
    // Whether the kit holds an access token for the platform.
    bool isAuthorized(Platform platform) const;

    // --- return URLs
    // True only for a URL of one of the platforms' return schemes (SocialKeys::returnScheme); a
    // WeChat one goes through the WeChat client. False for other schemes and text that is not a
    // URL.
    bool handleOpenURL(const foundation::Url& url) const;
    bool handleOpenURL(std::string_view url) const;
    const WeChatClient& weChat() const { return weChat_; }

    // --- sharing
    ShareData& shareData() { return shareData_; }
    const ShareData& shareData() const { return shareData_; }
    // Posts `text` with `image` (may be null) and an optional link resource to one target
    // (kTargetWeChatSession, kTargetWeChatTimeline, kTargetQQ, kTargetWeibo).
    void post(std::string_view target, std::string text, std::shared_ptr<ui::Image> image,
              std::optional<LinkResource> resource, const std::shared_ptr<ui::ViewController>& presenter,
              PostCompletion completion);

    // --- test controls
    // None (the default): the running app's screens decide.
    void scriptAuthorization(std::optional<AuthorizationScript> script) { authScript_ = std::move(script); }
    void scriptPosts(std::optional<PostScript> script) { postScript_ = std::move(script); }
    // Keeps accepted posts from now on (on) or stops keeping them (off, the default); what was
    // kept stays.
    void setRecording(bool on) { recording_ = on; }
    const std::vector<RecordedPost>& posts() const { return posts_; }
    void clearPosts() { posts_.clear(); }

private:
    struct Pending {
        std::uint64_t id = 0;
        Platform platform = Platform::WeChat;
        bool hasReceiver = false;
        std::weak_ptr<const void> receiver;
        AuthorizeAnswer answer;
    };
    struct Grant {
        SocialAccount account;
        std::string accessToken;
    };

    // Posts `fn` to a later turn; it never runs once this kit is gone.
    void later(std::function<void()> fn);
    // The refusal text of a code.
    static std::string refusalText(int code, Platform platform);
    std::optional<int> refusal(Platform platform, const std::shared_ptr<ui::ViewController>& presenter) const;
    void answerLater(bool hasReceiver, std::weak_ptr<const void> receiver, AuthorizeAnswer answer,
                     AuthorizeResponse response);
    void showAuthorization(std::uint64_t id, Platform platform, const std::shared_ptr<ui::ViewController>& presenter);
    // Ends the waiting sign-in `id` on a later turn; a refusal without a text gets the code's.
    void finishAuthorization(std::uint64_t id, int code, std::string errorText, std::optional<Grant> grant);
    void completeLater(PostCompletion completion, int resultCode);
    void showShared(std::string_view target, const std::string& text, const std::shared_ptr<ui::ViewController>& presenter,
                    PostCompletion completion);

    SocialKeys keys_;
    WeChatClient weChat_;
    std::optional<Pending> pending_;
    std::uint64_t nextId_ = 0;
    std::map<Platform, Grant> grants_;
    ShareData shareData_;
    std::optional<AuthorizationScript> authScript_;
    std::optional<PostScript> postScript_;
    bool recording_ = false;
    std::vector<RecordedPost> posts_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace social
