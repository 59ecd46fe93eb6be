/*
 * Runs the kit's sign-in and sharing flows: each call is checked against the keys, the
 * installed-app settings and the presenter, then answered by a test script or shown as a small
 * alert over the caller's screen. Every answer and completion goes to a later main-loop turn
 * through later(), which drops it once the kit that queued it is gone. At most one sign-in waits
 * at a time in pending_, tagged with an id so a finish for any other id is ignored. Successful
 * sign-ins are stored per platform in grants_; accepted posts may be recorded with a copy of the
 * share data.
 */
#include "social/SocialKit.h"

#include <utility>

#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "foundation/Uuid.h"
#include "social/SocialKitAlert.h"

namespace social {

namespace {

// Holds the single shared kit; replacing its contents destroys the old kit, whose alive_ token
// then expires.
std::unique_ptr<SocialKit>& instanceSlot() {
    static std::unique_ptr<SocialKit> instance;
    return instance;
}

// The screen a new presentation goes on: the top of what the caller's screen already presents
// (a share panel left open under the kit's screen, for one), so the kit's screen is not refused
// for presenting over a live presentation.
std::shared_ptr<ui::ViewController> topOfPresentations(const std::shared_ptr<ui::ViewController>& screen) {
    // Starts from the presenter's presentation host when it yields one, else from the presenter
    // itself.
    std::shared_ptr<ui::ViewController> top = screen->presentationHost()->sharedSelf<ui::ViewController>();
    if (!top) top = screen;
    while (auto next = top->presentedViewController()) {
        // A screen on its way out: present from below it, which waits for the dismissal.
        if (next->isBeingDismissed()) break;
        top = next;
    }
    return top;
}

}  // namespace

namespace {
// Every other field keeps its default, so refuse() and noAnswer() carry an empty account and code
// kFailed.
SocialKit::AuthorizationScript scriptOf(SocialKit::AuthorizationScript::Outcome outcome) {
    SocialKit::AuthorizationScript script;
    script.outcome = outcome;
    return script;
}
}  // namespace

SocialKit::AuthorizationScript SocialKit::AuthorizationScript::authorize(SocialAccount account,
                                                                         std::string accessToken) {
    auto script = scriptOf(Outcome::Authorize);
    script.account = std::move(account);
    script.accessToken = std::move(accessToken);
    return script;
}

SocialKit::AuthorizationScript SocialKit::AuthorizationScript::refuse() { return scriptOf(Outcome::Refuse); }

SocialKit::AuthorizationScript SocialKit::AuthorizationScript::error(int code, std::string errorText) {
    auto script = scriptOf(Outcome::Error);
    script.code = code;
    script.errorText = std::move(errorText);
    return script;
}

SocialKit::AuthorizationScript SocialKit::AuthorizationScript::noAnswer() { return scriptOf(Outcome::NoAnswer); }

SocialKit& SocialKit::shared() {
    auto& slot = instanceSlot();
    // Created on first use, not set up and not recording.
    if (!slot) slot = std::make_unique<SocialKit>();
    return *slot;
}

void SocialKit::resetShared() {
    // The old kit is destroyed here, so its queued answers and alert callbacks find their alive
    // token expired and do nothing.
    instanceSlot() = std::make_unique<SocialKit>();
    // A start-over is for tests: the fresh kit records.
    instanceSlot()->setRecording(true);
}

SocialKit::SocialKit() = default;
SocialKit::~SocialKit() = default;

// --- set-up

void SocialKit::setup(SocialKeys keys) {
    keys_ = std::move(keys);
    // keys_ is assigned first so isConfigured below reads the new keys; the log names platforms
    // only, never a key.
    weChat_.registerApp(keys_);
    std::string configured;
    for (Platform platform : kAllPlatforms) {
        if (!isConfigured(platform)) continue;
        if (!configured.empty()) configured += ", ";
        configured += platformName(platform);
    }
    QV_LOG("social kit set up for " + (configured.empty() ? std::string("no platform") : configured));
}

bool SocialKit::isConfigured(Platform platform) const { return keys_.returnScheme(platform).has_value(); }

bool SocialKit::isInstalled(Platform platform) const {
    return foundation::Settings::shared().getBool("social." + std::string(settingsKey(platform)) + ".installed");
}

// --- sign-in

void SocialKit::later(std::function<void()> fn) {
    // Only a weak handle to alive_ travels with the task, so the task keeps nothing alive and runs
    // fn only while this kit exists.
    std::weak_ptr<int> alive = alive_;
    foundation::RunLoop::main().post([alive, fn = std::move(fn)] {
        if (!alive.expired()) fn();
    });
}

std::string SocialKit::refusalText(int code, Platform platform) {
    switch (code) {
        case code::kCancelled: return "用户取消授权";
        case code::kNotInstalled: return "未安装" + platformName(platform) + "客户端";
        case code::kNotConfigured: return platformName(platform) + "未配置";
        case code::kBusy: return "正在授权，请稍候";
        case code::kNoPresenter: return "没有可以展示的界面";
        // Covers kFailed and any other code, including one a script supplies.
        default: return platformName(platform) + "授权失败";
    }
}

std::optional<int> SocialKit::refusal(Platform platform, const std::shared_ptr<ui::ViewController>& presenter) const {
    // The order sets which code wins: an app neither installed nor configured is reported as
    // kNotInstalled, and the presenter is checked last.
    if (!isInstalled(platform)) return code::kNotInstalled;
    if (!isConfigured(platform)) return code::kNotConfigured;
    if (!presenter) return code::kNoPresenter;
    return std::nullopt;
}

void SocialKit::answerLater(bool hasReceiver, std::weak_ptr<const void> receiver, AuthorizeAnswer answer,
                            AuthorizeResponse response) {
    later([hasReceiver, receiver = std::move(receiver), answer = std::move(answer), response = std::move(response)] {
        // hasReceiver tells a null receiver (always answer) from one that existed and has since
        // died (drop the answer).
        if (hasReceiver && receiver.expired()) return;
        if (answer) answer(response);
    });
}

void SocialKit::authorize(Platform platform, const std::shared_ptr<ui::ViewController>& presenter,
                          const std::shared_ptr<const void>& receiver, AuthorizeAnswer answer) {
    const bool hasReceiver = receiver != nullptr;
    // Busy is checked before anything else, and a refused call never touches pending_, so the
    // waiting sign-in keeps its answer.
    std::optional<int> refused = pending_ ? std::optional<int>(code::kBusy) : refusal(platform, presenter);
    if (refused) {
        QV_LOG("sign-in on " + platformName(platform) + " refused: code " + std::to_string(*refused));
        AuthorizeResponse response;
        response.code = *refused;
        response.errorText = refusalText(*refused, platform);
        answerLater(hasReceiver, receiver, std::move(answer), std::move(response));
        return;
    }
    // pending_ is set before the question is shown or the script runs, because finishAuthorization
    // answers only the id it finds there.
    const std::uint64_t id = ++nextId_;
    pending_ = Pending{id, platform, hasReceiver, receiver, std::move(answer)};
    if (!authScript_) {
        showAuthorization(id, platform, presenter);
        return;
    }
    const AuthorizationScript& script = *authScript_;
    switch (script.outcome) {
        case AuthorizationScript::Outcome::Authorize:
            // Even a scripted success goes through finishAuthorization, so it too answers on a
            // later turn and stores the grant.
            finishAuthorization(id, code::kSuccess, {}, Grant{script.account, script.accessToken});
            break;
        case AuthorizationScript::Outcome::Refuse:
            finishAuthorization(id, code::kCancelled, {}, std::nullopt);
            break;
        case AuthorizationScript::Outcome::Error: {
            // An error never reads as success, whatever code it was given.
            const int errorCode = script.code == code::kSuccess ? code::kFailed : script.code;
            finishAuthorization(id, errorCode, script.errorText, std::nullopt);
            break;
        }
        case AuthorizationScript::Outcome::NoAnswer:
            // pending_ stays set, so every later authorize call is refused with kBusy until the
            // kit is replaced.
            break;
    }
}

void SocialKit::showAuthorization(std::uint64_t id, Platform platform,
                                  const std::shared_ptr<ui::ViewController>& presenter) {
    // Read at each question, so settings changed between sign-ins show up in the next one.
    const SocialAccount demo = SocialAccount::demoFromSettings();
    const std::string name = platformName(platform);
    std::string message = "Quenvox 将获得你在" + name + "的公开信息（昵称、头像）";
    if (!demo.userName.empty()) message += "\n以“" + demo.userName + "”的身份登录";
    std::weak_ptr<int> alive = alive_;
    // The callback checks alive itself because the alert can outlive the kit; a confirmed question
    // grants the demo user with a fresh random token.
    auto alert = SocialKitAlert::make(name + "授权登录", std::move(message), std::string("取消"), "授权",
                                      [this, alive, id, demo](bool confirmed) {
                                          if (alive.expired()) return;
                                          if (confirmed) {
                                              finishAuthorization(id, code::kSuccess, {},
                                                                  Grant{demo, foundation::Uuid::v4()});
                                          } else {
                                              finishAuthorization(id, code::kCancelled, {}, std::nullopt);
                                          }
                                      });
    // A presentation that cannot happen frees the alert, which then answers as declined.
    topOfPresentations(presenter)->presentViewController(alert, true);
}

void SocialKit::finishAuthorization(std::uint64_t id, int resultCode, std::string errorText,
                                    std::optional<Grant> grant) {
    later([this, id, resultCode, errorText = std::move(errorText), grant = std::move(grant)]() mutable {
        // A finish for an id other than the waiting one, such as a second call for the same
        // sign-in, is ignored.
        if (!pending_ || pending_->id != id) return;
        // pending_ is cleared before the answer runs, so the answer may start a new sign-in
        // without being refused as busy.
        Pending pending = std::move(*pending_);
        pending_.reset();
        AuthorizeResponse response;
        response.code = resultCode;
        if (grant) {
            // The avatar is filtered here, so a scripted account with, say, an ftp avatar reaches
            // the profile and the store with "".
            grant->account.avatarUrl = SocialAccount::acceptedAvatarUrl(grant->account.avatarUrl);
            response.profile = grant->account.profile(pending.platform);
            grants_[pending.platform] = std::move(*grant);
            QV_LOG("sign-in on " + platformName(pending.platform) + " authorised");
        } else {
            response.errorText = errorText.empty() ? refusalText(resultCode, pending.platform) : std::move(errorText);
            QV_LOG("sign-in on " + platformName(pending.platform) + " refused: code " + std::to_string(resultCode));
        }
        // The grant is already stored above, so a dead receiver loses only the answer.
        if (pending.hasReceiver && pending.receiver.expired()) return;
        if (pending.answer) pending.answer(response);
    });
}

std::optional<SocialAccount> SocialKit::account(Platform platform) const {
    // Returns a copy of the stored account; the access token is never handed out.
    auto it = grants_.find(platform);
    if (it == grants_.end()) return std::nullopt;
    return it->second.account;
}

bool SocialKit::isAuthorized(Platform platform) const { return grants_.count(platform) != 0; }

// --- return URLs

bool SocialKit::handleOpenURL(const foundation::Url& url) const {
    // WeChat URLs are left entirely to the WeChat client; QQ and Weibo match only when the scheme
    // equals their return scheme exactly.
    if (weChat_.handleOpenURL(url)) return true;
    for (Platform platform : {Platform::QQ, Platform::Weibo}) {
        const auto scheme = keys_.returnScheme(platform);
        if (!scheme || url.scheme() != *scheme) continue;
        // Never the URL itself: a return URL may carry a code.
        QV_LOG(platformName(platform) + " return URL handled");
        return true;
    }
    return false;
}

bool SocialKit::handleOpenURL(std::string_view url) const {
    const auto parsed = foundation::Url::parse(url);
    return parsed && handleOpenURL(*parsed);
}

// --- sharing

void SocialKit::post(std::string_view target, std::string text, std::shared_ptr<ui::Image> image,
                     std::optional<LinkResource> resource, const std::shared_ptr<ui::ViewController>& presenter,
                     PostCompletion completion) {
    const auto platform = targetPlatform(target);
    // An unknown target is refused before any platform check, and targetName is then never called;
    // a known one goes through the same refusal order as sign-in.
    const std::optional<int> refused = platform ? refusal(*platform, presenter) : code::kUnknownTarget;
    if (refused) {
        QV_LOG("post to " + (platform ? targetName(target) : std::string("an unknown target")) + " refused: code " +
               std::to_string(*refused));
        completeLater(std::move(completion), *refused);
        return;
    }
    if (recording_) {
        // Only accepted posts are recorded, with a copy of the share data as it stands now, and of
        // the image only its size.
        RecordedPost recorded{std::string(target), text, std::nullopt, resource, shareData_};
        if (image) recorded.imageSize = image->size();
        posts_.push_back(std::move(recorded));
    }
    QV_LOG("post to " + targetName(target));
    if (!postScript_) {
        showShared(target, text, presenter, std::move(completion));
        return;
    }
    // A script with no code leaves the completion uncalled forever.
    if (postScript_->code) completeLater(std::move(completion), *postScript_->code);
}

void SocialKit::completeLater(PostCompletion completion, int resultCode) {
    later([completion = std::move(completion), resultCode] {
        // A null completion is allowed; the turn then does nothing.
        if (completion) completion(resultCode);
    });
}

void SocialKit::showShared(std::string_view target, const std::string& text,
                           const std::shared_ptr<ui::ViewController>& presenter, PostCompletion completion) {
    std::weak_ptr<int> alive = alive_;
    // No cancel button, only "好", and the callback ignores which way the alert closed.
    auto alert = SocialKitAlert::make("已分享到" + targetName(target), text, std::nullopt, "好",
                                      [this, alive, completion = std::move(completion)](bool) {
                                          // Closed by a tap or gone with its presenter, the post
                                          // went out when the confirmation showed.
                                          if (!alive.expired()) completeLater(completion, code::kSuccess);
                                      });
    topOfPresentations(presenter)->presentViewController(alert, true);
}

}  // namespace social
