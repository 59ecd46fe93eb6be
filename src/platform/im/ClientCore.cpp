/*
 * Ties the IM transport to the per-user message store and reports results to callbacks and
 * listeners on the main run loop. loginNumber changes with every sign-out, and generation with
 * every store opened, closed or replaced; callbacks and Conversation handles carry the values they
 * began with, and storeFor or a loginNumber check drops work meant for a login or store that has
 * gone. Incoming group-only batches that come soon after a hand-over are held and merged; each
 * batch is then stored by a StoreWriter job off the main thread, whose result comes back to
 * stored(), which tells the message listener. Every main-loop use of the store first calls
 * settleWrites, so a background write never overlaps another use of the store or its closing.
 */
#include "im/ClientCore.h"

#include <algorithm>

#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "foundation/Uuid.h"
#include "im/ConnectionListener.h"
#include "im/Conversation.h"
#include "im/ElemCodec.h"
#include "im/ImClient.h"
#include "im/ImTransport.h"
#include "im/LoginSession.h"
#include "im/Message.h"
#include "im/MessageListener.h"
#include "im/StoreFiles.h"
#include "im/StoreWriter.h"
#include "im/TextElem.h"
#include "im/UserStatusListener.h"

namespace im {

// An empty dataDir means the folder is looked up in the settings each time a store is opened.
ClientCore::ClientCore(std::shared_ptr<ImTransport> transport_, std::string dataDir_)
    : transport(std::move(transport_)), dataDir(std::move(dataDir_)) {}

ClientCore::~ClientCore() {
    // Every delivery handed to the writer, or held for it, is stored before the store closes.
    handOverHeld();
    if (writer) writer->stop();
}

// True only when no sign-out or new login has happened since `number` was taken and `who` is still
// the signed-in user.
bool ClientCore::isCurrent(uint64_t number, const std::string& who) const {
    return alive && number == loginNumber && !user.empty() && who == user;
}

// Raising loginNumber makes every callback already posted with the old number drop its work; the
// user and receiver are handed back so the caller can still log that session out.
ClientCore::EndedLogin ClientCore::endLogin() {
    EndedLogin ended{user, std::move(receiver), !pendingUser.empty()};
    ++loginNumber;
    user.clear();
    pendingUser.clear();
    receiver.reset();
    return ended;
}

void ClientCore::closeStore() {
    // Pending writes finish first because the writer job holds a raw pointer to the store about to
    // be freed; the generation bump then makes storeFor reject every handle of that store.
    settleWrites();
    if (!store) return;
    store.reset();
    storeUser.clear();
    ++generation;
}

void ClientCore::shutdown() {
    if (!alive) return;
    // Cleared before anything else so post() and every closure already queued ignore any work from
    // here on.
    alive = false;
    pending.clear();
    auto ended = endLogin();
    if (!ended.user.empty() && transport)
        transport->logout(ended.user, ended.receiver, [](int, const std::string&) {});
    closeStore();
}

void ClientCore::post(std::string name, std::function<void()> fn) {
    if (!alive || !fn) return;
    // While holdCallbacks is set, callbacks are queued in `pending` with their names instead of
    // reaching the run loop.
    if (holdCallbacks) {
        pending.push_back({std::move(name), std::move(fn)});
        return;
    }
    std::weak_ptr<ClientCore> weak = weak_from_this();
    // The closure holds the core only weakly and runs fn only if the core still exists and has not
    // been shut down.
    foundation::RunLoop::main().post([weak, fn = std::move(fn)] {
        auto self = weak.lock();
        if (self && self->alive) fn();
    });
}

void ClientCore::record(std::string op, std::vector<std::string> args) {
    if (recording) calls.push_back({std::move(op), std::move(args)});
}

void ClientCore::postFail(const std::string& op, const FailBlock& fail, int code,
                          const std::string& msg) {
    if (fail) post(op + ".fail", [fail, code, msg] { fail(code, msg); });
}

void ClientCore::postError(const std::string& op, const FailBlock& fail, int code,
                           const std::string& detail) {
    // The detail goes to the log only; the fail callback gets the standard description of the
    // code.
    QV_LOGF("IM %@ failed (%d): %@", op, code, detail);
    postFail(op, fail, code, ImError::descriptionFor(code));
}

void ClientCore::postOk(const std::string& op, const SuccessBlock& ok) {
    if (ok) post(op + ".ok", ok);
}

// Injected failures are consumed first in, first out, one per call. Example: two queued for
// "sendMessage" fail the next two sends, and the third runs normally.
bool ClientCore::injectedFailure(const std::string& op, const FailBlock& fail) {
    auto it = failures.find(op);
    if (it == failures.end() || it->second.empty()) return false;
    auto [code, msg] = it->second.front();
    it->second.pop_front();
    postFail(op, fail, code, msg);
    return true;
}

bool ClientCore::begin(const std::string& op, std::vector<std::string> args, const FailBlock& fail,
                       bool needsLogin) {
    // Recorded before any check, so a call that fails here still appears in `calls`; an injected
    // failure then wins over the login and transport checks.
    record(op, std::move(args));
    if (injectedFailure(op, fail)) return false;
    if (needsLogin && user.empty()) {
        postError(op, fail, ImError::kNotLoggedIn, "not logged in");
        return false;
    }
    if (needsLogin && !transport) {
        postError(op, fail, ImError::kNoTransport, "no IM service");
        return false;
    }
    return true;
}

std::string ClientCore::resolvedDataDir() const {
    return dataDir.empty() ? foundation::Settings::shared().get("data.dir") : dataDir;
}

// Keeping an already open store at the same path leaves generation as it is, so the handles
// already given out stay valid; if opening fails, the previous store stays in place.
bool ClientCore::openStoreFor(const std::string& identifier, std::string* error) {
    settleWrites();
    std::string path = ImClient::storePath(resolvedDataDir(), identifier);
    if (store && store->path() == path) return true;
    auto opened = MessageStore::open(path, error);
    if (!opened) return false;
    store = std::move(opened);
    storeUser = identifier;
    storeGeneration = ++generation;
    return true;
}

MessageStore* ClientCore::storeFor(uint64_t gen) {
    // Valid generations run from the opening of the current store to now. Example: open gives 5, a
    // damaged-store replacement gives 6, so handles of 5 and 6 work; closing makes 7, and the next
    // open gives 8 and rejects 5 to 7.
    if (gen < storeGeneration || gen > generation) return nullptr;
    return currentStore();
}

MessageStore* ClientCore::currentStore() {
    settleWrites();
    if (store && store->damaged()) return replaceDamagedStore();
    return store.get();
}

// The damaged file is moved aside and an empty store is opened at the same path. storeGeneration
// is left alone, so existing handles keep working against the new file; if opening fails, store
// stays null.
MessageStore* ClientCore::replaceDamagedStore() {
    settleWrites();
    if (!store) return nullptr;
    const std::string path = store->path();
    store.reset();
    ++generation;
    StoreFiles::moveAside(path, "im store: damaged while in use; starting an empty store");
    std::string error;
    store = MessageStore::open(path, &error);
    if (!store) QV_LOGF("im: no store in place of the damaged one: %@", error);
    return store.get();
}

// Returns the store's append result, or -1 with no store; a failure that left the store damaged is
// retried once on the replacement store.
int ClientCore::storeRows(std::vector<MessageStore::MessageRow>& rows) {
    MessageStore* s = currentStore();
    if (!s) return -1;
    int stored = s->append(rows);
    if (stored < 0 && s->damaged()) {
        s = replaceDamagedStore();
        stored = s ? s->append(rows) : -1;
    }
    return stored;
}

bool ClientCore::isOnCurrentFile(const Conversation& conversation) const {
    // Any later generation bump, including a damaged-store replacement, makes an older handle fail
    // this test even though storeFor would still accept it.
    return conversation.core_.lock().get() == this && conversation.generation_ == generation;
}

std::shared_ptr<Conversation> ClientCore::handle(ConversationType type,
                                                 const std::string& receiver) {
    return std::make_shared<Conversation>(weak_from_this(), generation, type, receiver);
}

void ClientCore::applyRow(Message& msg, const MessageStore::MessageRow& row,
                          std::shared_ptr<Conversation> in) {
    msg.setMsgId(row.msgId);
    msg.setSender(row.sender);
    msg.setTimestamp(row.time);
    msg.setSelf(row.self);
    msg.setSeq(row.seq);
    msg.setConversation(in ? std::move(in) : handle(row.type, row.receiver));
}

std::shared_ptr<Message> ClientCore::toMessage(const MessageStore::MessageRow& row,
                                               std::shared_ptr<Conversation> in) {
    auto msg = std::make_shared<Message>();
    applyRow(*msg, row, std::move(in));
    for (auto& elem : ElemCodec::fromStored(row.elemsJson, row.text)) msg->addElem(std::move(elem));
    return msg;
}

namespace {

// A stored row of a delivery with the elements read from it, kept for the listener.
struct Received {
    MessageStore::MessageRow row;
    std::vector<std::shared_ptr<Elem>> elems;
};

}  // namespace

// Envelopes without a type, receiver or id are skipped. Each row gets seq 0, and the append is
// relied on to fill it, since stored() takes a row still at 0 for a repeated delivery. rows and
// elems stay index-aligned.
ClientCore::Delivery ClientCore::prepare(const std::vector<ImEnvelope>& batch, const std::string& user) {
    Delivery delivery;
    delivery.rows.reserve(batch.size());
    delivery.elems.reserve(batch.size());
    for (const auto& env : batch) {
        if (env.type == ConversationType::Invalid || env.receiver.empty() || env.msgId.empty())
            continue;
        auto received = ElemCodec::decodeReceived(env.elemsJson);
        delivery.rows.push_back(MessageStore::MessageRow{
            env.msgId, env.type, env.receiver, env.sender, env.timestamp, 0, env.sender == user,
            std::move(received.stored.json), std::move(received.stored.text)});
        delivery.elems.push_back(std::move(received.elems));
    }
    return delivery;
}

// Stores a batch at once on the calling thread and returns the ids of the messages that were new.
std::vector<std::string> ClientCore::ingest(const std::vector<ImEnvelope>& batch) {
    std::vector<std::string> ids;
    if (!alive || !store || user.empty()) return ids;
    Delivery delivery = prepare(batch, user);
    if (delivery.rows.empty()) return ids;
    delivery.stored = storeRows(delivery.rows);
    return stored(std::move(delivery), loginNumber, generation);
}

void ClientCore::deliver(const std::vector<ImEnvelope>& batch) {
    if (!alive || !store || user.empty()) return;
    auto& loop = foundation::RunLoop::main();
    // True while less than kHandOverInterval has passed since the last hand-over; now >=
    // lastHandOver keeps a clock set back from counting as inside the frame.
    const auto inFrame = [&] {
        const double now = loop.now();
        return lastHandOver && now >= *lastHandOver && now - *lastHandOver < kHandOverInterval;
    };
    // Only group lines wait: a one-to-one message is stored and heard as it comes.
    const bool groupOnly = std::all_of(batch.begin(), batch.end(), [](const ImEnvelope& env) {
        return env.type == ConversationType::Group;
    });
    if (!held.envelopes.empty()) {
        // Held lines are merged only while the same user, login and store are in place; otherwise
        // they are handed over on their own before this batch is looked at.
        if (held.user == user && held.loginNumber == loginNumber && held.generation == generation) {
            held.envelopes.insert(held.envelopes.end(), batch.begin(), batch.end());
            // A one-to-one message takes the held lines with it, in order; so does a delivery
            // past the frame whose call has not come (a loop whose pending work was thrown away).
            if (!groupOnly || !inFrame()) handOverHeld();
            return;
        }
        handOverHeld();  // another login's go on their own
    }
    // Held until the end of the current frame. Example: last hand-over at t and a group batch at t
    // + d, with d under the interval: the timer fires after interval - d, at t + interval.
    if (groupOnly && inFrame()) {
        held.envelopes = batch;
        held.user = user;
        held.loginNumber = loginNumber;
        held.generation = generation;
        held.timer = loop.postAfter(*lastHandOver + kHandOverInterval - loop.now(),
                                    [weak = weak_from_this()] {
                                        if (auto self = weak.lock()) self->handOverHeld();
                                    });
        return;
    }
    handOver(batch, user, loginNumber, generation);
}

void ClientCore::handOverHeld() {
    if (held.envelopes.empty()) return;
    // held is cleared before the hand-over, so a nested call finds nothing to hand over; the timer
    // is cancelled so it does not fire for lines already gone.
    Held taken = std::exchange(held, Held{});
    foundation::RunLoop::main().cancel(taken.timer);
    handOver(std::move(taken.envelopes), std::move(taken.user), taken.loginNumber,
             taken.generation);
}

void ClientCore::handOver(std::vector<ImEnvelope> batch, std::string who, uint64_t number,
                          uint64_t gen) {
    if (!store) return;
    if (!writer) writer = std::make_unique<StoreWriter>();
    // Starts a new frame, so group batches arriving within kHandOverInterval from now are held.
    lastHandOver = foundation::RunLoop::main().now();
    // Every later use of the store on the main loop waits for this job first (settleWrites),
    // so the store it writes to stays open and no other write comes between.
    MessageStore* s = store.get();
    auto& loop = foundation::RunLoop::main();
    // Each submitted job ends in exactly one postPromised or dropPromise, which keeps the promise
    // taken here matched.
    loop.promisePost();
    writer->submit([weak = weak_from_this(), s, batch = std::move(batch), who = std::move(who),
                    number, gen] {
        // prepare and the append run on the writer's thread, away from the main loop.
        Delivery delivery = prepare(batch, who);
        if (delivery.rows.empty()) return foundation::RunLoop::main().dropPromise();
        delivery.stored = s->append(delivery.rows);
        // Read on the writer's thread right after the failed append, because only the main loop
        // may replace the store.
        const bool damaged = delivery.stored < 0 && s->damaged();
        foundation::RunLoop::main().postPromised(
            [weak, damaged, number, gen, delivery = std::move(delivery)]() mutable {
                auto self = weak.lock();
                if (!self || !self->alive) return;
                // A file that showed damage is replaced by an empty store, which takes the
                // delivery, as a write on the main loop would have done.
                if (damaged && self->store && self->loginNumber == number)
                    delivery.stored = self->storeRows(delivery.rows);
                self->stored(std::move(delivery), number, gen);
            });
    });
}

void ClientCore::settleWrites() {
    // Held lines are turned into a writer job first, so the wait that follows covers them as well.
    handOverHeld();
    waitForHandedOver();
}

void ClientCore::waitForHandedOver() {
    if (writer) writer->waitIdle();
}

// Turns a store result into listener work: a negative count is logged as a failure, zero means
// nothing new, and rows still at seq 0 are left out. Returns the ids of the rows it passes on.
std::vector<std::string> ClientCore::stored(Delivery delivery, uint64_t number, uint64_t gen) {
    std::vector<std::string> ids;
    if (delivery.stored < 0) {
        // Nothing to hand on: the listener hears only of what the store keeps.
        QV_LOGF("im: a delivery of %d messages could not be stored and is dropped",
                static_cast<int>(delivery.rows.size()));
    }
    if (delivery.stored <= 0) return ids;
    std::vector<Received> received;
    for (size_t i = 0; i < delivery.rows.size(); ++i) {
        if (delivery.rows[i].seq == 0) continue;  // a repeated delivery
        ids.push_back(delivery.rows[i].msgId);
        received.push_back({std::move(delivery.rows[i]), std::move(delivery.elems[i])});
    }
    std::weak_ptr<ClientCore> weak = weak_from_this();
    post("onNewMessage", [weak, number, gen, received = std::move(received)] {
        auto self = weak.lock();
        // Signed out (or in as someone else) since: the batch is not for whoever is there now.
        if (!self || self->loginNumber != number) return;
        auto listener = self->messageListener.lock();
        if (!listener) return;
        std::vector<std::shared_ptr<Message>> msgs;
        msgs.reserve(received.size());
        std::shared_ptr<Conversation> conversation;  // shared by consecutive lines of one
        for (const auto& in : received) {
            if (!conversation || conversation->getType() != in.row.type ||
                conversation->getReceiver() != in.row.receiver) {
                // A handle of the file the batch was stored in, which a replacement of a
                // damaged one may have followed since.
                conversation =
                    std::make_shared<Conversation>(weak, gen, in.row.type, in.row.receiver);
            }
            auto msg = std::make_shared<Message>();
            self->applyRow(*msg, in.row, conversation);
            for (const auto& elem : in.elems) msg->addElem(elem);
            msgs.push_back(std::move(msg));
        }
        listener->onNewMessage(msgs);
    });
    return ids;
}

void ClientCore::forceOffline() {
    // The service has ended the session already. The store stays open: the same user is usually
    // signed in again at once, and a logout or another user's login closes it.
    endLogin();
    std::weak_ptr<ClientCore> weak = weak_from_this();
    post("onForceOffline", [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (auto listener = self->userStatusListener.lock()) listener->onForceOffline();
    });
}

void ClientCore::userSigExpired() {
    // The login is not ended here, unlike forceOffline; only the listener is told.
    std::weak_ptr<ClientCore> weak = weak_from_this();
    post("onUserSigExpired", [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (auto listener = self->userStatusListener.lock()) listener->onUserSigExpired();
    });
}

void ClientCore::disconnected(int code, const std::string& msg) {
    std::weak_ptr<ClientCore> weak = weak_from_this();
    post("onDisconnect", [weak, code, msg] {
        auto self = weak.lock();
        if (!self) return;
        if (auto listener = self->connectionListener.lock()) listener->onDisconnect(code, msg);
    });
}

// Answers 0 both for a handle of a store that has gone and for a conversation the store does not
// know.
int64_t ClientCore::unread(uint64_t gen, ConversationType type, const std::string& receiver) {
    MessageStore* s = storeFor(gen);
    if (!s) return 0;
    auto row = s->findConversation(type, receiver);
    return row ? row->unread : 0;
}

// Reads the newest n rows with no anchor; all messages share one Conversation handle.
std::vector<std::shared_ptr<Message>> ClientCore::lastMessages(uint64_t gen, ConversationType type,
                                                               const std::string& receiver, int n) {
    std::vector<std::shared_ptr<Message>> msgs;
    MessageStore* s = storeFor(gen);
    if (!s) return msgs;
    auto rows = s->history(type, receiver, n, std::nullopt);
    msgs.reserve(rows.size());
    auto conversation = handle(type, receiver);
    for (const auto& row : rows) msgs.push_back(toMessage(row, conversation));
    return msgs;
}

void ClientCore::getMessages(uint64_t gen, ConversationType type, const std::string& receiver,
                             int count, const std::shared_ptr<Message>& anchor,
                             std::function<void(std::vector<std::shared_ptr<Message>>)> ok,
                             FailBlock fail) {
    const std::string op = "getMessages";
    if (!begin(op, {receiver, std::to_string(count), anchor ? anchor->msgId() : ""}, fail)) return;
    MessageStore* s = storeFor(gen);
    if (!s)
        return postError(op, fail, ImError::kDetached, "the conversation belongs to another login");
    std::optional<int64_t> before;
    if (anchor) {
        // The anchor is looked up by id and seq; found->seq then bounds the page so that only
        // lines before the anchor are returned.
        auto found = s->place(type, receiver, anchor->msgId(), anchor->seq());
        auto in = anchor->getConversation();
        if (found && found->inConversation) {
            before = found->seq;
        } else if (!found && type == ConversationType::Group && anchor->seq() > 0 && in &&
                   in->getType() == type && in->getReceiver() == receiver && isOnCurrentFile(*in)) {
            // A room line the store has let go since it was read: every older line went before
            // it, so the page is what is left before its position. Only a position in this
            // file says that; one read from another login's store (or from a file replaced
            // since) would pick an unrelated page.
            before = anchor->seq();
        } else {
            return postError(op, fail, ImError::kInvalidParam,
                            "the anchor is not in this conversation");
        }
    }
    std::vector<std::shared_ptr<Message>> msgs;
    auto rows = s->history(type, receiver, count, before);
    msgs.reserve(rows.size());
    auto conversation = handle(type, receiver);
    for (const auto& row : rows) msgs.push_back(toMessage(row, conversation));
    // The messages are copied into the posted closure, so the list reaches `ok` even after this
    // frame has returned.
    if (ok) post(op + ".ok", [ok, msgs] { ok(msgs); });
}

namespace {

// Joins the text elements with newlines; used only for the arguments that are recorded.
std::string texts(const Message& msg) {
    std::string joined;
    for (const auto& elem : msg.elems()) {
        if (elem->type() != ElemType::Text) continue;
        if (!joined.empty()) joined += "\n";
        joined += static_cast<const TextElem&>(*elem).text();
    }
    return joined;
}

}  // namespace

void ClientCore::sendMessage(uint64_t gen, ConversationType type, const std::string& receiver,
                             const std::shared_ptr<Message>& msg, SuccessBlock ok, FailBlock fail) {
    const std::string op = "sendMessage";
    if (!begin(op, {receiver, msg ? texts(*msg) : ""}, fail)) return;
    MessageStore* s = storeFor(gen);
    if (!s)
        return postError(op, fail, ImError::kDetached, "the conversation belongs to another login");
    if (!msg || msg->elemCount() == 0) {
        return postError(op, fail, ImError::kInvalidParam, "a message needs at least one element");
    }
    ImEnvelope env;
    // A message object sent a second time after success goes out as a new message.
    env.msgId = msg->msgId();
    // A missing id, or one the store already holds, gets a fresh random id, so the same Message
    // object can be sent again as a new line.
    if (env.msgId.empty() || s->holdsId(env.msgId)) env.msgId = foundation::Uuid::v4();
    env.sender = user;
    env.type = type;
    env.receiver = receiver;
    // The wall time of the main loop's clock is used, so a test clock sets the timestamps too.
    env.timestamp = foundation::RunLoop::main().wallNow();
    env.elemsJson = ElemCodec::encode(msg->elems());
    auto stored = ElemCodec::toStored(msg->elems());

    std::weak_ptr<ClientCore> weak = weak_from_this();
    transport->send(user, env,
                    [weak, gen, env, stored = std::move(stored), msg, ok, fail, op](
                        int code, const std::string& text) {
                        auto self = weak.lock();
                        if (!self || !self->alive) return;
                        if (code != 0) return self->postFail(op, fail, code, text);
                        // Checked again when the result arrives because the login or store may
                        // have changed while the send was in flight.
                        if (!self->storeFor(gen))
                            return self->postError(op, fail, ImError::kDetached,
                                                  "signed out during the send");
                        std::vector<MessageStore::MessageRow> rows(1);
                        auto& row = rows[0];
                        row.msgId = env.msgId;
                        row.type = env.type;
                        row.receiver = env.receiver;
                        row.sender = env.sender;
                        row.time = env.timestamp;
                        row.self = true;
                        row.elemsJson = stored.json;
                        row.text = stored.text;
                        if (self->storeRows(rows) <= 0) {
                            // Delivered but not kept locally: report it rather than pretend the
                            // line is in history.
                            return self->postError(op, fail, ImError::kStoreFailure,
                                                  "the sent message was not stored");
                        }
                        // Only after the row is stored does the caller's Message get its id, time,
                        // seq and a conversation handle of the current generation.
                        self->applyRow(*msg, row);
                        self->postOk(op, ok);
                    });
}

void ClientCore::setReadMessage(uint64_t gen, ConversationType type, const std::string& receiver,
                                const std::shared_ptr<Message>& upTo) {
    record("setReadMessage", {receiver, upTo ? upTo->msgId() : ""});
    MessageStore* s = storeFor(gen);
    if (!s) return;
    // With no message given, the whole conversation is marked read; a message that cannot be
    // placed in this conversation is ignored without any report.
    if (!upTo) return s->markRead(type, receiver, std::nullopt);
    auto found = s->place(type, receiver, upTo->msgId(), upTo->seq());
    if (!found || !found->inConversation) return;
    s->markRead(type, receiver, found->seq);
}

}  // namespace im
