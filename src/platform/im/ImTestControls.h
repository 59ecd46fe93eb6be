#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "im/ImCall.h"
#include "im/ImTypes.h"

namespace im {

class Elem;
class ImClient;

// Test handles on one client: failure injection, the call log, direct delivery, the
// conversation order, and holding callbacks to release them by hand.
class ImTestControls {
public:
    explicit ImTestControls(ImClient& client);

    // The next call of `op` fails with (code, msg) and does nothing else. `op` is the method
    // name: "login", "logout", "joinGroup", "quitGroup", "getGroupMembers",
    // "getGroupMemberCount", "getGroupSelfInfo", "getGroupMembersInfo", "getBlackList",
    // "addBlackList", "deleteBlackList", "sendMessage", "getMessages". Queued per op.
    void failNext(const std::string& op, int code, std::string msg = "injected failure");

    // Calls are recorded only while recording is on: off by default, so a running app keeps no
    // log of what its user does (typed texts included); the client from
    // ImClient::resetShared records from the start.
    void setRecording(bool on);
    bool isRecording() const;
    // Every call the client received while recording, in order: op plus its text arguments (for
    // login the identifier, never the signature; for sendMessage the conversation receiver and
    // the message's texts).
    std::vector<ImCall> calls() const;
    std::vector<std::string> callNames() const;
    void clearCalls();

    // Delivers a message to this client as if the service had pushed it, but stored and counted
    // on the calling thread at once (the service's deliveries are written off the main loop),
    // the listener called with it on a later turn. For a one-to-one message an empty
    // receiver means the sender. Returns the message id, "" when nobody is signed in. (Black
    // lists are the service's to apply, so they do not filter what is injected here.)
    std::string injectIncoming(const std::string& sender, ConversationType type,
                               const std::string& receiver,
                               std::vector<std::shared_ptr<Elem>> elems);
    struct Incoming {
        std::string sender;
        ConversationType type = ConversationType::C2C;
        std::string receiver;
        std::vector<std::shared_ptr<Elem>> elems;
    };
    // Several messages as one delivery (one listener call).
    std::vector<std::string> injectBatch(const std::vector<Incoming>& batch);

    // Puts these conversations at the front, in this order; the others follow in their order.
    void setConversationOrder(const std::vector<std::pair<ConversationType, std::string>>& front);

    // The black list as last heard from the service (the store's copy for offline reads).
    std::vector<std::string> blackList() const;
    // The store position of the last message marked read (0 = none).
    int64_t readMark(ConversationType type, const std::string& receiver) const;
    // Blocks until the background checkpoints of the open store asked for so far have run: what
    // the pauses between deliveries give them in a running app. For benchmarks that deliver
    // back to back on the virtual clock.
    void waitForStoreCheckpoints();
    // Hands the group lines held for the end of the frame to the store writer now, so a test
    // that delivers lines at one instant of its clock has them heard on the loop's next turns.
    void handOverHeldLines();
    // Deliveries the store writer's thread has written so far (waits for those it is writing).
    std::uint64_t deliveriesWrittenOffTheMainLoop() const;

    // While held, callbacks are queued instead of posted; release them in any order. A
    // released callback is posted (it runs on a later turn). Turning holding off releases
    // everything still queued, in order.
    void holdCallbacks(bool hold);
    size_t pendingCount() const;
    // Names of the held callbacks ("login.ok", "sendMessage.fail", "onNewMessage"...).
    std::vector<std::string> pendingNames() const;
    void release(size_t index);
    void releaseAll();

private:
    ImClient& client_;
};

}  // namespace im
