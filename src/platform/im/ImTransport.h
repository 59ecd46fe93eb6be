#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "im/ImEnvelope.h"
#include "im/ImTypes.h"

namespace im {

class ImTransportSink;

// What ImClient needs of an IM service. The client knows nothing else about the service, so a
// networked transport can replace the in-process LocalImService.
//
// Every completion reports (code, msg) with code 0 for success. A transport may complete inside
// the call or later; the client never relies on either and posts its own callbacks to the main
// loop. Calls come from the main thread; completions must be made on it too.
class ImTransport {
public:
    using Done = std::function<void(int code, const std::string& msg)>;
    using MembersDone =
        std::function<void(int code, const std::string& msg, std::vector<GroupMemberInfo> members)>;
    using CountDone = std::function<void(int code, const std::string& msg, int64_t count)>;
    using ListDone =
        std::function<void(int code, const std::string& msg, std::vector<std::string> ids)>;

    virtual ~ImTransport();

    // Opens a session for param.identifier; the sink receives what is pushed to it until
    // logout or until the service ends the session. The client gives every login its own sink
    // and stops listening to it when that login ends, whether or not the service agreed.
    virtual void login(const LoginParam& param, std::weak_ptr<ImTransportSink> sink, Done done) = 0;
    virtual void logout(const std::string& user, std::weak_ptr<ImTransportSink> sink,
                        Done done) = 0;

    virtual void joinGroup(const std::string& user, const std::string& groupId,
                           const std::string& msg, Done done) = 0;
    virtual void quitGroup(const std::string& user, const std::string& groupId, Done done) = 0;
    virtual void groupMembers(const std::string& user, const std::string& groupId,
                              MembersDone done) = 0;
    virtual void groupMemberCount(const std::string& user, const std::string& groupId,
                                  CountDone done) = 0;
    // The records of the named members (unknown names are left out).
    virtual void groupMembersInfo(const std::string& user, const std::string& groupId,
                                  const std::vector<std::string>& members, MembersDone done) = 0;

    // Delivers env (type, receiver = target) from `user` to the receiver(s). Lines are never
    // delivered to a user who has the sender on their black list, one-to-one or in a group; a
    // one-to-one send to a peer on the sender's own black list fails with ImError::kPeerBlocked.
    virtual void send(const std::string& user, const ImEnvelope& env, Done done) = 0;

    // The user's black list, kept by the service for all of the user's clients, in the order
    // the peers were added.
    virtual void blackList(const std::string& user, ListDone done) = 0;
    // Adds the peers (empty ids are skipped; a listed peer keeps its place).
    virtual void addBlackList(const std::string& user, const std::vector<std::string>& peers,
                              Done done) = 0;
    // Removes the peers; fails with ImError::kNotFound when none of them is listed.
    virtual void deleteBlackList(const std::string& user, const std::vector<std::string>& peers,
                                 Done done) = 0;
};

}  // namespace im
