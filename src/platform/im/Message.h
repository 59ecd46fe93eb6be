#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "im/Elem.h"

namespace im {

class Conversation;

// A message: an ordered list of elements plus who sent it, when, and in which conversation.
// Held by shared_ptr. Two messages are the same message when their ids are equal: the id is
// given once (make() draws a fresh one) and travels unchanged to every receiver and through the
// local store, so a message read back from history equals the one that was received or sent.
//
// The client fills sender, time, conversation and the store position; the setters exist for the
// client and for tests that build messages by hand.
class Message {
public:
    // An empty outgoing message with a fresh unique id.
    static std::shared_ptr<Message> make();

    void addElem(std::shared_ptr<Elem> elem);
    int elemCount() const { return static_cast<int>(elems_.size()); }
    // Null when i is out of range.
    std::shared_ptr<Elem> getElem(int i) const;
    const std::vector<std::shared_ptr<Elem>>& elems() const { return elems_; }

    std::string sender() const { return sender_; }
    // Seconds since the epoch (wall time of sending).
    double timestamp() const { return timestamp_; }
    std::string msgId() const { return msgId_; }
    // True for a message this client's user sent.
    bool isSelf() const { return self_; }
    // The conversation the message belongs to; null for an outgoing message not sent yet.
    std::shared_ptr<Conversation> getConversation() const { return conversation_; }

    // One line for debug logs: id, sender, conversation and the element texts (non-text
    // elements as "[image]", "[custom]", "[other]").
    std::string description() const;

    // Position in the local store (larger = later); 0 when the message is not stored.
    int64_t seq() const { return seq_; }

    void setSender(std::string sender) { sender_ = std::move(sender); }
    void setTimestamp(double t) { timestamp_ = t; }
    void setMsgId(std::string id) { msgId_ = std::move(id); }
    void setSelf(bool self) { self_ = self; }
    void setConversation(std::shared_ptr<Conversation> c) { conversation_ = std::move(c); }
    void setSeq(int64_t seq) { seq_ = seq; }

    bool operator==(const Message& other) const { return msgId_ == other.msgId_; }
    // Equality through handles; two nulls are the same, a null and a message are not.
    static bool same(const std::shared_ptr<Message>& a, const std::shared_ptr<Message>& b);

private:
    std::vector<std::shared_ptr<Elem>> elems_;
    std::string sender_;
    double timestamp_ = 0;
    std::string msgId_;
    bool self_ = false;
    std::shared_ptr<Conversation> conversation_;
    int64_t seq_ = 0;
};

}  // namespace im
