/*
 * Conversation handles forward each operation to the ClientCore they hold weakly, passing along
 * their type, receiver and the store generation they were made at, so the core can tell whether
 * the handle still reaches the open store. Once the core is gone, reads answer zero or empty,
 * setReadMessage does nothing, and the asynchronous calls report kDetached through the main run
 * loop. Handles from make never had a core, so they act as detached from the start.
 */
#include "im/Conversation.h"

#include "foundation/RunLoop.h"
#include "im/ClientCore.h"
#include "im/Message.h"

namespace im {

std::shared_ptr<Conversation> Conversation::make(ConversationType type, std::string receiver) {
    return std::make_shared<Conversation>(std::weak_ptr<ClientCore>(), 0, type,
                                          std::move(receiver));
}

Conversation::Conversation(std::weak_ptr<ClientCore> core, uint64_t generation,
                           ConversationType type, std::string receiver)
    : core_(std::move(core)),
      generation_(generation),
      type_(type),
      receiver_(std::move(receiver)) {}

int64_t Conversation::getUnReadMessageNum() const {
    auto core = core_.lock();
    // A gone core counts as nothing unread.
    return core ? core->unread(generation_, type_, receiver_) : 0;
}

std::vector<std::shared_ptr<Message>> Conversation::getLastMessages(int n) const {
    auto core = core_.lock();
    if (!core) return {};
    return core->lastMessages(generation_, type_, receiver_, n);
}

namespace {

// A detached handle has no core to post through; its failures still arrive on a later turn.
void failDetached(const FailBlock& fail) {
    if (!fail) return;
    // Posted rather than called at once, so a caller sees failures of detached handles on a later
    // turn, just as core-posted ones arrive.
    foundation::RunLoop::main().post(
        [fail] { fail(ImError::kDetached, ImError::descriptionFor(ImError::kDetached)); });
}

}  // namespace

void Conversation::getMessages(int count, std::shared_ptr<Message> anchor,
                               std::function<void(std::vector<std::shared_ptr<Message>>)> ok,
                               FailBlock fail) {
    auto core = core_.lock();
    // The ok block is dropped; only fail hears of the detached handle.
    if (!core) return failDetached(fail);
    core->getMessages(generation_, type_, receiver_, count, anchor, std::move(ok), std::move(fail));
}

void Conversation::sendMessage(std::shared_ptr<Message> msg, SuccessBlock ok, FailBlock fail) {
    auto core = core_.lock();
    if (!core) return failDetached(fail);
    core->sendMessage(generation_, type_, receiver_, msg, std::move(ok), std::move(fail));
}

void Conversation::setReadMessage(std::shared_ptr<Message> upTo) {
    // With no core the mark is dropped silently, as there is no callback to report it.
    if (auto core = core_.lock()) core->setReadMessage(generation_, type_, receiver_, upTo);
}

bool Conversation::same(const std::shared_ptr<Conversation>& a,
                        const std::shared_ptr<Conversation>& b) {
    // Two nulls are the same, a null and a handle never are; two handles compare through
    // Conversation's operator==.
    if (!a || !b) return !a && !b;
    return *a == *b;
}

}  // namespace im
