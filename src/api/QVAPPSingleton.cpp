/*
 * Keeps the process's sign-in state in one store that is created on first use. The constructor
 * reads the user id and ticket from CacheHelper, and load() then restores the stored user record
 * and version through their setters. Writers of the id and ticket change the in-memory values
 * under sessionMutex_ and move a process-wide serial inside the same lock. Only after that do they
 * write or remove the stored copies, while other threads read through session() or
 * sessionAndSerial(). The user record is written to storage only while a session exists, and
 * logOut() posts kUserLogOutNotificationName once the stored id and ticket are gone.
 */
#include "api/QVAPPSingleton.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>

#include "api/CacheHelper.h"
#include "api/NotificationNames.h"
#include "foundation/Log.h"
#include "foundation/ModelMapper.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Uuid.h"

namespace shell {

namespace {

// Storage keys under CacheHelper. The id and ticket keys are read by the constructor, written by
// cacheUserIDAndTicket() and removed by logOut().
constexpr const char* kUserIdCacheKey = "kUserIdCacheKey";
constexpr const char* kUserTicketCacheKey = "kUserTicketCacheKey";
constexpr const char* kCurrentLoginUserInfoCacheKey = "CurrentLoginUserInfoCacheKey";
constexpr const char* kCurrentVersionKey = "CurrentVersion";
constexpr const char* kQiNiuTokenKey = "kQiNiuToken";

// These are function-local statics, built on the first call, so they exist before any store and
// are shared by every store made afresh in tests.
std::mutex& creationMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<QVAPPSingleton>& slot() {
    static std::unique_ptr<QVAPPSingleton> store;
    return store;
}

std::mutex& providerMutex() {
    static std::mutex mutex;
    return mutex;
}

// Shared by every store and guarded by providerMutex(). An empty function means no IM login.
std::function<std::string()>& imLoginIdentifierProvider() {
    static std::function<std::string()> provider;
    return provider;
}

// Treats both nullopt and an empty string as no value.
bool hasText(const std::optional<std::string>& value) {
    return value && !value->empty();
}

// Process-wide rather than per store, so a store made afresh (in tests) never repeats the
// serial of the one it replaces.
std::atomic<std::uint64_t>& sessionSerialSlot() {
    // Starts at 1, and the first store's constructor moves it to 2. Each later sign-in, sign-out
    // or store made afresh adds one: cacheUserIDAndTicket moves it 2 → 3, then logOut moves it 3 →
    // 4.
    static std::atomic<std::uint64_t> serial{1};
    return serial;
}

void moveSessionSerial() {
    sessionSerialSlot().fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace

QVAPPSingleton& QVAPPSingleton::instance() {
    std::lock_guard<std::mutex> lock(creationMutex());
    auto& store = slot();
    if (!store) {
        // Uses new rather than make_unique because the constructor is private.
        store.reset(new QVAPPSingleton());
        // Loaded under the lock: a concurrent first caller never sees a half-loaded store.
        store->load();
    }
    return *store;
}

void QVAPPSingleton::resetForTesting() {
    std::lock_guard<std::mutex> lock(creationMutex());
    slot().reset();
    moveSessionSerial();
}

// The id and ticket are read before load() runs, so the record setter called there already sees
// any stored session and can store the record again.
QVAPPSingleton::QVAPPSingleton()
    : currentTicket_(CacheHelper::getStringForKey(kUserTicketCacheKey)),
      currentLoginUserId_(CacheHelper::getStringForKey(kUserIdCacheKey)) {
    moveSessionSerial();
}

void QVAPPSingleton::load() {
    // Going through the setter stores the record again while a session exists, so the stored
    // dictionary keeps only the fields the record declares.
    if (auto stored = CacheHelper::getCacheDictionaryForKey(kCurrentLoginUserInfoCacheKey)) {
        // The mapped record goes through the setter's checks, so a stored record without a user id
        // is dropped rather than restored.
        setCurrentLoginUserInfo(foundation::ModelMapper::fromJson<UserInfo>(*stored));
    }
    setCurrentVersion(CacheHelper::getStringForKey(kCurrentVersionKey));
}

QVAPPSingleton::Session QVAPPSingleton::session() const {
    std::lock_guard<std::mutex> lock(sessionMutex_);
    // A missing id or ticket reads as an empty string, which Session::hasLogin() counts as signed
    // out.
    return Session{currentLoginUserId_.value_or(""), currentTicket_.value_or("")};
}

std::uint64_t QVAPPSingleton::sessionSerial() {
    return sessionSerialSlot().load(std::memory_order_acquire);
}

QVAPPSingleton::Session QVAPPSingleton::sessionAndSerial(std::uint64_t& serial) const {
    std::lock_guard<std::mutex> lock(sessionMutex_);
    // The session writers move the serial while holding sessionMutex_, so the serial read here
    // belongs to the same id and ticket copied with it.
    serial = sessionSerial();
    return Session{currentLoginUserId_.value_or(""), currentTicket_.value_or("")};
}

bool QVAPPSingleton::hasLogin() const {
    // Both fields need text: an id with an empty ticket is no session.
    return hasText(currentLoginUserId_) && hasText(currentTicket_);
}

void QVAPPSingleton::cacheUserIDAndTicket(const std::string& userId, const std::string& ticket) {
    {
        std::lock_guard<std::mutex> lock(sessionMutex_);
        currentLoginUserId_ = userId;
        currentTicket_ = ticket;
        // Moved inside the lock together with the new values, so sessionAndSerial() never pairs
        // the new session with the old serial.
        moveSessionSerial();
    }
    // Storage is written after the lock is released, so readers of session() never wait on it.
    CacheHelper::cacheString(userId, kUserIdCacheKey);
    CacheHelper::cacheString(ticket, kUserTicketCacheKey);
}

void QVAPPSingleton::setCurrentLoginUserInfo(std::optional<UserInfo> info) {
    // A rejected record leaves currentLoginUserInfo_ and its stored copy as they were.
    if (!info || !hasText(info->userId)) {
        QV_LOG("user record without a user id ignored; the current record stays");
        return;
    }
    currentLoginUserInfo_ = std::move(info);
    cacheCurrentUser();
}

bool QVAPPSingleton::setFetchedLoginUserInfo(const std::optional<UserInfo>& info) {
    if (!info || !hasText(info->userId)) {
        setCurrentLoginUserInfo(info);  // logs and keeps the current record
        return false;
    }
    // Compares the two optionals directly. A record for user "7" while the session holds "8", or
    // while signed out, is refused.
    if (!hasLogin() || info->userId != currentLoginUserId_) {
        QV_LOG("a user record fetched for another session ignored; the current record stays");
        return false;
    }
    setCurrentLoginUserInfo(info);
    return true;
}

std::optional<std::string> QVAPPSingleton::recordOrSessionUserId() const {
    const auto& record = currentLoginUserInfo_;
    // Only the presence of the record's userId is tested, so a record whose id is present but
    // empty yields "" rather than the session's id.
    return record && record->userId ? record->userId : currentLoginUserId_;
}

void QVAPPSingleton::cacheCurrentUser() {
    // Without a session nothing is written, so a record set after logOut() stays in memory only.
    if (!hasLogin() || !currentLoginUserInfo_) return;
    const auto record = foundation::ModelMapper::toJson<foundation::Json>(*currentLoginUserInfo_);
    CacheHelper::cacheKeyValues(record, kCurrentLoginUserInfoCacheKey);
}

void QVAPPSingleton::setCurrentVersion(std::optional<std::string> version) {
    currentVersion_ = std::move(version);
    CacheHelper::cacheString(currentVersion_, kCurrentVersionKey);
}

std::optional<std::string> QVAPPSingleton::qiNiuToken() {
    // An empty in-memory token counts as missing. The token is then read from storage again and
    // replaces the memory copy, which may itself become nullopt.
    if (hasText(qiNiuToken_)) return qiNiuToken_;
    qiNiuToken_ = CacheHelper::getStringForKey(kQiNiuTokenKey);
    return qiNiuToken_;
}

void QVAPPSingleton::setQiNiuToken(std::optional<std::string> token) {
    qiNiuToken_ = std::move(token);
    CacheHelper::cacheString(qiNiuToken_, kQiNiuTokenKey);
}

void QVAPPSingleton::setDeviceNotificationToken(std::optional<std::string> token) {
    deviceNotificationToken_ = std::move(token);
}

std::string QVAPPSingleton::deviceToken() const {
    return foundation::Uuid::v4();
}

bool QVAPPSingleton::hasTXIMLogin() const {
    std::function<std::string()> provider;
    {
        std::lock_guard<std::mutex> lock(providerMutex());
        provider = imLoginIdentifierProvider();
    }
    // The provider is copied under the lock and called after the lock is released. A slow provider
    // therefore never holds providerMutex(), and setImLoginIdentifierProvider() is not blocked by
    // the call.
    return provider && !provider().empty();
}

void QVAPPSingleton::setImLoginIdentifierProvider(std::function<std::string()> provider) {
    std::lock_guard<std::mutex> lock(providerMutex());
    imLoginIdentifierProvider() = std::move(provider);
}

void QVAPPSingleton::logOut() {
    {
        std::lock_guard<std::mutex> lock(sessionMutex_);
        currentLoginUserId_.reset();
        currentTicket_.reset();
        // Only the id and ticket go; the record, version and upload token stay in memory and in
        // storage.
        moveSessionSerial();
    }
    CacheHelper::removeCacheForKey(kUserIdCacheKey);
    CacheHelper::removeCacheForKey(kUserTicketCacheKey);
    // Posted last, so observers already find the stored id and ticket removed.
    foundation::NotificationCenter::defaultCenter().post(kUserLogOutNotificationName);
}

}  // namespace shell
