#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "im/ImCall.h"
#include "im/ImTransport.h"

namespace im {

class Elem;

// An IM service living in this process: tests and the development set-up sign clients in to it.
// Main thread only; completions run inside the call (the client posts its own callbacks).
//
// - Login: any non-empty identifier and signature are accepted, unless a failure is scripted
//   for that identifier or injected for the next call. A user may have several sessions
//   (clients); each one receives what is delivered to the user.
// - Groups: joinGroup creates an unknown group; members keep a silence-until time (seconds
//   since the epoch, 0 = may talk), compared with the main loop's wall time. A group may be
//   seeded with members that are there on other devices (a busy room's viewers): the member
//   count adds them to the members known here, which alone are listed and receive lines.
// - Sending: a one-to-one message goes to every session of the peer; a group message goes to
//   every session of every other member. The sender's own sessions never get their lines back.
//   A group send by a non-member fails with kNotGroupMember, by a silenced member with
//   kSilenced. Sessions are per user: a user with no session simply does not receive.
// - Black lists: one per user, shared by all of the user's clients. Lines from a listed sender
//   are not delivered to the user (one-to-one or group, sent or injected); a one-to-one send
//   to a listed peer fails with kPeerBlocked.
// - Calls are recorded only while recording is on (off by default; resetShared's fresh service
//   records).
class LocalImService : public ImTransport {
public:
    LocalImService();
    ~LocalImService() override;

    static std::shared_ptr<LocalImService> shared();
    // Replaces the shared service with a fresh one (recording its calls) and returns it.
    static std::shared_ptr<LocalImService> resetShared();

    void login(const LoginParam& param, std::weak_ptr<ImTransportSink> sink, Done done) override;
    void logout(const std::string& user, std::weak_ptr<ImTransportSink> sink, Done done) override;
    void joinGroup(const std::string& user, const std::string& groupId, const std::string& msg,
                   Done done) override;
    void quitGroup(const std::string& user, const std::string& groupId, Done done) override;
    void groupMembers(const std::string& user, const std::string& groupId,
                      MembersDone done) override;
    void groupMemberCount(const std::string& user, const std::string& groupId,
                          CountDone done) override;
    void groupMembersInfo(const std::string& user, const std::string& groupId,
                          const std::vector<std::string>& members, MembersDone done) override;
    void send(const std::string& user, const ImEnvelope& env, Done done) override;
    void blackList(const std::string& user, ListDone done) override;
    void addBlackList(const std::string& user, const std::vector<std::string>& peers,
                      Done done) override;
    void deleteBlackList(const std::string& user, const std::vector<std::string>& peers,
                         Done done) override;

    // ---- controls for tests and the development set-up ----

    // Makes (or extends) a group with these members.
    void createGroup(const std::string& groupId, const std::vector<std::string>& members = {});
    // Pads the member list with made-up members ("member-1", ...) up to n, or trims made-up
    // ones; real members are kept.
    void setMemberCount(const std::string& groupId, int64_t n);
    // The group's members on other devices, beyond those known here: groupMemberCount reports
    // them plus the members that joined, so the count follows a user's joins and leaves. They
    // have no name, are not listed and receive nothing. Makes the group when unknown; 0 (or
    // less) takes the seed away.
    void seedMemberCount(const std::string& groupId, int64_t n);
    void setSilenceUntil(const std::string& groupId, const std::string& member, uint32_t until);
    std::vector<std::string> members(const std::string& groupId) const;
    // The message the joiner sent with its last join of the group ("" none).
    std::string joinMessage(const std::string& groupId, const std::string& member) const;

    // Every later login of `identifier` fails with (code, msg); code 0 removes the script.
    void scriptLogin(const std::string& identifier, int code, std::string msg = "login refused");
    // The next call of `op` ("login", "logout", "joinGroup", "quitGroup", "groupMembers",
    // "groupMemberCount", "groupMembersInfo", "send", "blackList", "addBlackList",
    // "deleteBlackList") fails with (code, msg). Queued per op.
    void failNext(const std::string& op, int code, std::string msg = "injected failure");

    // Delivers a message from `sender` to every session of `toUser`. For a one-to-one message
    // an empty receiver means the sender. Returns the new message's id.
    std::string injectIncoming(const std::string& toUser, const std::string& sender,
                               ConversationType type, const std::string& receiver,
                               const std::vector<std::shared_ptr<Elem>>& elems);
    // The same with the elements as the JSON text that travels between client and service
    // (ElemCodec's form), passed on as it is: the client reads it as it reads what arrives from
    // the network, malformed or not.
    std::string injectIncomingJson(const std::string& toUser, const std::string& sender,
                                   ConversationType type, const std::string& receiver,
                                   std::string elemsJson);
    // Delivers a group line from `sender` to every session of every other member.
    std::string injectGroupMessage(const std::string& groupId, const std::string& sender,
                                   const std::vector<std::shared_ptr<Elem>>& elems);
    // The same with the elements as travelling JSON text (see injectIncomingJson).
    std::string injectGroupMessageJson(const std::string& groupId, const std::string& sender,
                                       std::string elemsJson);
    struct GroupLine {
        std::string sender;
        std::vector<std::shared_ptr<Elem>> elems;
    };
    // Pushes several group lines at once, as a busy room's server does: every session of every
    // member gets, in one delivery, the lines it may see (not its own, none from a peer on its
    // black list). Returns the new messages' ids in order.
    std::vector<std::string> injectGroupMessages(const std::string& groupId,
                                                 const std::vector<GroupLine>& lines);
    // A group line as it travels: its elements already in their JSON text. Encoding is the
    // sending side's work, so a caller that times only the receiving side encodes first.
    struct EncodedGroupLine {
        std::string sender;
        std::string elemsJson;
    };
    static EncodedGroupLine encode(const GroupLine& line);
    // injectGroupMessages with lines encoded beforehand.
    std::vector<std::string> injectEncodedGroupMessages(const std::string& groupId,
                                                        const std::vector<EncodedGroupLine>& lines);

    // Ends every session of the user as if it signed in elsewhere (onForceOffline).
    void forceOffline(const std::string& user);
    // Tells every session of the user that its signature expired (the sessions stay).
    void expireSignature(const std::string& user);

    bool isLoggedIn(const std::string& user) const;
    size_t sessionCount(const std::string& user) const;

    // Recording the calls is off by default, so a long-running service keeps no log.
    void setRecording(bool on);
    bool isRecording() const;
    const std::vector<ImCall>& calls() const;
    void clearCalls();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace im
