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
// deleteConversation) works from the store of the last signed-in user even offline; before
// the first login of this client there is no store and the list is empty.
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
// deleteConversation hides a conversation and resets its unread count but keeps its messages;
// a later getConversation or an incoming message brings it back at the front.
//
// Black list: kept in the user's store, in insertion order. Messages from a blocked peer (one-
// to-one or in a group) are dropped on arrival, neither stored nor passed to the listener; a
// one-to-one send to a blocked peer fails with ImError::kPeerBlocked. The blocked peer is not
// told: its own sends still succeed.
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
    // Tests and development set-up: the shared client starts over (signed out, listeners and
    // handles dropped, pending callbacks never run) on `transport` (null = a fresh
    // LocalImService::resetShared()) with stores under dataDir ("" = the "data.dir" setting).
    // Returns the shared client (the same object as shared()).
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
    // kInvalidParam. Signing in as another user first ends the current login. A store that
    // cannot be opened fails the login with kStoreFailure.
    void login(const LoginParam& param, SuccessBlock ok, FailBlock fail);
    // Ends the login (the store stays readable for the conversation list). Fails with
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
    int64_t getConversationCount() const;
    // Null when i is out of range.
    std::shared_ptr<Conversation> getConversationByIndex(int64_t i) const;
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
