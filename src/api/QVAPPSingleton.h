#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "models/shell/UserInfo.h"

namespace shell {

// The process-wide session store: who is signed in (user id and ticket), the signed-in user's
// record, the last bundle version the first-run guide was shown for and the cloud upload token,
// all kept in the user-defaults store through CacheHelper; the push token text and the
// review-mode flag, kept in memory only.
//
// A session exists exactly when the user id and the ticket are both non-empty; the record
// plays no part in it. Logging out ends the session only: the record, the upload token and the
// version stay, so the next start finds no session but still knows the last user.
//
// Creation is locked so that concurrent first calls create one store, and session() may be read
// from any thread (requests are started from background queues too); everything else is
// main-thread only.
class QVAPPSingleton {
public:
    // The one store, created on first use and loaded from UserDefaults::standard().
    static QVAPPSingleton& instance();
    // Tests: drops the store so that the next instance() loads afresh, as after a restart
    // (pair with UserDefaults::resetStandard(dir)). References obtained earlier dangle.
    static void resetForTesting();

    QVAPPSingleton(const QVAPPSingleton&) = delete;
    QVAPPSingleton& operator=(const QVAPPSingleton&) = delete;

    // The user id and ticket as they stand, read together.
    struct Session {
        std::string userId;
        std::string ticket;
        bool hasLogin() const { return !userId.empty() && !ticket.empty(); }
    };
    // Any thread.
    Session session() const;
    // Any thread: a number that changes whenever the session may have (a sign-in, a sign-out,
    // a store made afresh), so a copy of the session taken with sessionAndSerial() can be kept
    // until it moves. Never the same for two different sessions.
    static std::uint64_t sessionSerial();
    // The session and its serial, read together.
    Session sessionAndSerial(std::uint64_t& serial) const;

    bool hasLogin() const;

    // Starts (or replaces) the session: kept in memory and stored at once.
    void cacheUserIDAndTicket(const std::string& userId, const std::string& ticket);
    const std::optional<std::string>& currentLoginUserId() const { return currentLoginUserId_; }
    const std::optional<std::string>& currentTicket() const { return currentTicket_; }

    // The signed-in user's record. The setter ignores none and a record without a user id (a
    // refused record fetch must not wipe the identity it had); otherwise it replaces the record
    // and stores it when a session exists.
    const std::optional<UserInfo>& currentLoginUserInfo() const { return currentLoginUserInfo_; }
    void setCurrentLoginUserInfo(std::optional<UserInfo> info);
    // A record the server sent for the signed-in user (the launch refresh, a sign-in's fetch,
    // the refresh after a profile edit): set as above only while its user id is the signed-in
    // user's. A reply that arrives after a sign-out, or after another user signed in, would
    // put the earlier user's record (IM identity included) in the store; it is dropped, and
    // the answer is false.
    bool setFetchedLoginUserInfo(const std::optional<UserInfo>& info);
    // The signed-in user's id as the stored record has it; the session's user id while there is
    // no record (or the record has no id).
    std::optional<std::string> recordOrSessionUserId() const;
    // Stores the record as a JSON dictionary; nothing without a session or without a record.
    void cacheCurrentUser();

    // Last bundle version the first-run guide was shown for; the setter stores it (none removes).
    const std::optional<std::string>& currentVersion() const { return currentVersion_; }
    void setCurrentVersion(std::optional<std::string> version);

    // The cloud upload token: the one in memory when non-empty, else the stored one (which then
    // becomes the one in memory); none when nothing is stored. The setter stores it too.
    std::optional<std::string> qiNiuToken();
    void setQiNiuToken(std::optional<std::string> token);

    // Push device token text, memory only.
    const std::optional<std::string>& deviceNotificationToken() const {
        return deviceNotificationToken_;
    }
    void setDeviceNotificationToken(std::optional<std::string> token);

    // A new random upper-case UUID on every call; nothing is kept.
    std::string deviceToken() const;

    // Review-mode flag, memory only; false until the server says otherwise.
    bool isInReview() const { return isInReview_; }
    void setIsInReview(bool inReview) { isInReview_ = inReview; }

    // True when the IM client reports a signed-in IM user (a non-empty login identifier).
    bool hasTXIMLogin() const;
    // The IM client's current login identifier; an empty function: no IM client, no IM login.
    static void setImLoginIdentifierProvider(std::function<std::string()> provider);

    // Ends the session: forgets and removes the user id and ticket, then posts
    // kUserLogOutNotificationName (no object). Makes no server call and leaves the IM login.
    void logOut();

private:
    QVAPPSingleton();
    void load();

    std::optional<std::string> deviceNotificationToken_;
    std::optional<UserInfo> currentLoginUserInfo_;
    std::optional<std::string> currentVersion_;
    std::optional<std::string> currentTicket_;
    std::optional<std::string> currentLoginUserId_;
    std::optional<std::string> qiNiuToken_;
    bool isInReview_ = false;
    // Guards the user id and ticket: only the main thread writes them, any thread reads them
    // through session().
    mutable std::mutex sessionMutex_;
};

}  // namespace shell
