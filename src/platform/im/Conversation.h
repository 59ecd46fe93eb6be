#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "im/ImTypes.h"

namespace im {

class ClientCore;
class Message;

// A live handle on one conversation of the signed-in user's store: every read goes to the
// store, so the unread count seen through an old handle is current. Two handles are equal when
// they name the same (type, receiver). For a group the receiver is the group id; for a
// one-to-one conversation it is the peer's identifier.
//
// A handle from Conversation::make, or one whose client has been reset, signed out or signed
// into another user since, is detached: it reads as empty (unread 0, no messages) and its
// asynchronous calls fail (ImError::kDetached, or kNotLoggedIn while nobody is signed in). A store
// whose file turned out damaged is replaced by an empty one at the same place; handles stay
// attached across that.
class Conversation {
public:
    // A detached handle (for building messages by hand in tests).
    static std::shared_ptr<Conversation> make(ConversationType type, std::string receiver);
    // A handle on the store the core has open while its store generation is `generation`.
    Conversation(std::weak_ptr<ClientCore> core, uint64_t generation, ConversationType type,
                 std::string receiver);

    ConversationType getType() const { return type_; }
    std::string getReceiver() const { return receiver_; }
    int64_t getUnReadMessageNum() const;

    // Up to n stored messages, newest first (own sends included). Synchronous.
    std::vector<std::shared_ptr<Message>> getLastMessages(int n) const;

    // Up to `count` stored messages strictly older than `anchor`, newest first; with no anchor
    // the newest ones. The last element of a page is the anchor of the next one; an empty page
    // means the start of the conversation was reached. An anchor that is not in this
    // conversation's store fails with ImError::kInvalidParam, except a group line read from this
    // conversation, in this login and file, that the store has let go since (a room keeps its
    // newest lines only): the page then holds what is left before it. ok/fail are posted to the
    // main loop.
    void getMessages(int count, std::shared_ptr<Message> anchor,
                     std::function<void(std::vector<std::shared_ptr<Message>>)> ok, FailBlock fail);

    // Sends msg here. On success the message has sender = the signed-in user, timestamp = the
    // send time and this conversation, it is stored and the conversation moves to the front of
    // the list; the client's own message listener is not called for it. A failed send stores
    // nothing and leaves the message unchanged. A one-to-one send to a peer on the own black
    // list fails with ImError::kPeerBlocked; a message without elements with kInvalidParam.
    // Should the local store refuse the sent line, the send reports kStoreFailure (the peer may
    // already have it) rather than a success the history would contradict.
    // ok/fail are posted to the main loop.
    void sendMessage(std::shared_ptr<Message> msg, SuccessBlock ok, FailBlock fail);

    // Marks everything up to and including `upTo` as read (everything when null); the unread
    // count changes at once to the number of received messages after the mark.
    void setReadMessage(std::shared_ptr<Message> upTo = nullptr);

    bool operator==(const Conversation& other) const {
        return type_ == other.type_ && receiver_ == other.receiver_;
    }
    // Equality through handles; two nulls are the same.
    static bool same(const std::shared_ptr<Conversation>& a,
                     const std::shared_ptr<Conversation>& b);

private:
    friend class ClientCore;
    std::weak_ptr<ClientCore> core_;
    uint64_t generation_ = 0;
    ConversationType type_;
    std::string receiver_;
};

}  // namespace im
