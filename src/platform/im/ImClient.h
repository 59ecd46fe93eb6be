#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "im/ImTypes.h"

namespace im {

class ClientCore;
class Conversation;
class ConnectionListener;
class ImTransport;
class MessageListener;
class UserStatusListener;

// The IM client: login, groups, conversations with a local message store, the black list.
//
// Threading: main thread only. Every callback (ok, fail, listeners) is posted to the main run
// loop and runs on a later turn, never inside the call that caused it.
//
// Before login (or after logout) every asynchronous call fails with ImError::kNotLoggedIn.
// The conversation list (getConversationCount / getConversationByIndex / getConversation /
// deleteConversation) reads the signed-in user's store. Before the first login and after a
// logout there is no store: the list is empty, getConversation gives null and handles from
// before read as detached. When the service ends the session (onForceOffline) the store stays
// open until the next login or logout, so the list still reads while the app signs in again.
//
// Logins: each one is separate. A logout, a login as another user and a reset end the current
// login whatever the service answers: nothing the service still sends for the ended login
// reaches the client, and the answer to a login that was called off meanwhile is ignored (the
// login fails with ImError::kCancelled). A logout while a login is on its way calls it off.
//
// The store: one SQLite database per signed-in user at
// "<data dir>/im/u<hex of the identifier>.sqlite", where the data dir is the one given to the
// constructor or else the "data.dir" setting. Identifiers longer than kMaxIdentifierBytes are
// refused at login (ImError::kInvalidParam). A store belongs to one device: two clients of the
// same user in one process should use different data dirs, because a message already in a
// shared store is not stored (nor reported) a second time.
//
// Conversation order: most recent activity first (creation, a received message, an own send);
// reading does not move a conversation. Conversations without messages are listed.
//
// History: one-to-one conversations keep every message. A group (a room's chat) keeps its newest
// 1,000 lines; older ones go as new ones arrive and stop counting as unread.
// deleteConversation hides a conversation and resets its unread count but keeps its messages;
// a later getConversation or an incoming message brings it back at the front.
//
// Black list: kept by the service for the user, so it holds on every client the user signs in
// with, in insertion order; the store keeps a copy of what was last heard for offline reads.
// The service does not deliver a blocked peer's messages (one-to-one or in a group): they are
// neither stored nor passed to the listener. A one-to-one send to a blocked peer fails with
// ImError::kPeerBlocked. The blocked peer is not told: its own sends still succeed.
class ImClient {
public:
    // Keeps "<name>-journal" within the usual 255-byte file-name limit.
    static constexpr size_t kMaxIdentifierBytes = 100;

    // A client of `transport` whose stores live under dataDir ("" = the "data.dir" setting).
    explicit ImClient(std::shared_ptr<ImTransport> transport, std::string dataDir = {});
    ~ImClient();
    ImClient(const ImClient&) = delete;
    ImClient& operator=(const ImClient&) = delete;

    // The process-wide client, attached to LocalImService::shared().
    static ImClient& shared();
    // Tests: the shared client starts over (signed out, listeners and handles dropped, pending
    // callbacks never run, recording its calls for ImTestControls) on `transport` (null = a
    // fresh LocalImService::resetShared()) with stores under dataDir ("" = the "data.dir"
    // setting). Returns the shared client (the same object as shared()).
    static ImClient& resetShared(std::shared_ptr<ImTransport> transport = nullptr,
                                 std::string dataDir = {});

    void setLogLevel(int level);
    int logLevel() const;
    // Remembers the application id; returns 0.
    int initSdk(int64_t sdkAppId);
    int64_t sdkAppId() const;

    void setMessageListener(std::weak_ptr<MessageListener> listener);
    void setConnectionListener(std::weak_ptr<ConnectionListener> listener);
    void setUserStatusListener(std::weak_ptr<UserStatusListener> listener);

    // Signs in; on success opens the user's store. Empty identifier or signature fail with
    // kInvalidParam. Signing in as another user first ends the current login and closes its
    // store. A store that cannot be opened fails the login with kStoreFailure; a login called
    // off by a logout or another login before the service answered fails with kCancelled.
    void login(const LoginParam& param, SuccessBlock ok, FailBlock fail);
    // Ends the login and closes the store, whatever the service answers (its failure is still
    // reported). A login on its way is called off and the logout succeeds. Fails with
    // kNotLoggedIn when nobody is signed in.
    void logout(SuccessBlock ok = {}, FailBlock fail = {});
    // The signed-in identifier; "" when logged out.
    std::string getLoginUser() const;

    // Joining an unknown group creates it (the service stands in for the server that makes
    // room groups). Joining twice succeeds.
    void joinGroup(const std::string& groupId, const std::string& msg, SuccessBlock ok,
                   FailBlock fail);
    void quitGroup(const std::string& groupId, SuccessBlock ok, FailBlock fail);
    void getGroupMembers(const std::string& groupId,
                         std::function<void(std::vector<GroupMemberInfo>)> ok, FailBlock fail);
    void getGroupMemberCount(const std::string& groupId, std::function<void(int64_t)> ok,
                             FailBlock fail);
    void getGroupSelfInfo(const std::string& groupId, std::function<void(GroupMemberInfo)> ok,
                          FailBlock fail);
    void getGroupMembersInfo(const std::string& groupId, const std::vector<std::string>& members,
                             std::function<void(std::vector<GroupMemberInfo>)> ok, FailBlock fail);

    // The conversation, created (at the front) when absent and revived when deleted. Null for
    // an invalid type or empty receiver, or when no store is open.
    std::shared_ptr<Conversation> getConversation(ConversationType type,
                                                  const std::string& receiver);
    // The list is read from the store once and kept until it changes, so walking it by index
    // (count, then every index) costs one ordered read however long it is.
    int64_t getConversationCount() const;
    // Null when i is out of range.
    std::shared_ptr<Conversation> getConversationByIndex(int64_t i) const;
    // The sum of the unread counts of the listed conversations of `type`, leaving out those
    // whose receiver is in `except`; 0 when no store is open. Kept by the store as the counts
    // change: a look-up per name left out, whatever the length of the list.
    int64_t getUnreadTotal(ConversationType type,
                           const std::vector<std::string>& except = {}) const;
    // Whether the conversation is listed now (made and not deleted since); false when no store
    // is open. Unlike getConversation, it never makes or revives one.
    bool isListed(ConversationType type, const std::string& receiver) const;
    // False when there is no such listed conversation.
    bool deleteConversation(ConversationType type, const std::string& receiver);

    void getBlackList(std::function<void(std::vector<std::string>)> ok, FailBlock fail);
    // Adding a peer that is already listed keeps its place.
    void addBlackList(const std::vector<std::string>& peers, SuccessBlock ok, FailBlock fail);
    // Removes the listed peers; when none of them is listed fails with kNotFound.
    void deleteBlackList(const std::vector<std::string>& peers, SuccessBlock ok, FailBlock fail);

    // The store file of an identifier under dataDir.
    static std::string storePath(const std::string& dataDir, const std::string& identifier);
    // The open store's file; "" when none is open.
    std::string currentStorePath() const;

private:
    friend class ImTestControls;
    std::shared_ptr<ClientCore> core_;
};

}  // namespace im
