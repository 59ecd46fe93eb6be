#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "im/ImCall.h"
#include "im/ImEnvelope.h"
#include "im/ImTypes.h"
#include "im/MessageStore.h"

namespace im {

class Conversation;
class ConnectionListener;
class Elem;
class ImTransport;
class LoginSession;
class Message;
class MessageListener;
class StoreWriter;
class UserStatusListener;

// The state behind an ImClient and its conversation handles (which hold it weakly): the login,
// the open store, the listeners and the test hooks. Internal to the IM layer.
//
// Logins are numbered. Each one hands the service its own LoginSession receiver carrying that
// number; a logout, a user switch and a shutdown move the number on whatever the service
// answers, so a receiver the service still keeps goes quiet and the answer to a login that was
// called off meanwhile is ignored.
class ClientCore : public std::enable_shared_from_this<ClientCore> {
public:
    ClientCore(std::shared_ptr<ImTransport> transport, std::string dataDir);
    ~ClientCore();

    // What the current login's receiver passes on.
    void forceOffline();
    void userSigExpired();
    void disconnected(int code, const std::string& msg);

    // True when `number` is the current login and it is signed in as `user`.
    bool isCurrent(uint64_t number, const std::string& user) const;

    struct EndedLogin {
        std::string user;                        // "" when nobody was signed in
        std::shared_ptr<LoginSession> receiver;  // null when there was no login
        bool wasPending = false;                 // a login was still waiting for the service
    };
    // Ends the current login, signed in or still on its way: the number moves on and nobody is
    // signed in. Telling the service is the caller's part.
    EndedLogin endLogin();
    // Closes the open store; handles on it are detached from then on.
    void closeStore();

    // Stops everything: pending and later callbacks are dropped, the session is ended and the
    // store closed.
    void shutdown();

    // Runs fn on a later main-loop turn (or queues it while callbacks are held), unless the
    // core is shut down or gone by then.
    void post(std::string name, std::function<void()> fn);
    void record(std::string op, std::vector<std::string> args = {});
    // When a failure is queued for op, posts it to fail and returns true.
    bool injectedFailure(const std::string& op, const FailBlock& fail);
    // Posts (code, msg) to fail (when set) under the name "<op>.fail": the text as the service
    // (or an injected failure) gave it.
    void postFail(const std::string& op, const FailBlock& fail, int code, const std::string& msg);
    // A failure of the client's own: the callback gets the code's text for the user
    // (ImError::descriptionFor) and the log gets `detail`.
    void postError(const std::string& op, const FailBlock& fail, int code, const std::string& detail);
    // Posts ok (when set) under the name "<op>.ok".
    void postOk(const std::string& op, const SuccessBlock& ok);
    // Records the call and checks injected failures and the login; true when the call may go on.
    bool begin(const std::string& op, std::vector<std::string> args, const FailBlock& fail,
               bool needsLogin = true);

    std::shared_ptr<Conversation> handle(ConversationType type, const std::string& receiver);
    // The message of a stored row, in the conversation `in` (made from the row when null).
    std::shared_ptr<Message> toMessage(const MessageStore::MessageRow& row,
                                       std::shared_ptr<Conversation> in = nullptr);
    // Gives msg the stored row's identity: id, sender, time, own flag, seq and conversation
    // (`in`, or a handle made from the row when null).
    void applyRow(Message& msg, const MessageStore::MessageRow& row,
                  std::shared_ptr<Conversation> in = nullptr);
    // One service delivery: its envelopes are read (each element once) and stored in one
    // transaction on the store writer's thread, off the main loop; then, on the main loop, the
    // listener is posted with what was stored (skipped when the login has ended by then). The
    // messages are built only when a listener is there to take them. The service has already
    // left out blocked senders.
    //
    // A delivery of group lines that comes less than a screen frame (kHandOverInterval) after
    // the last hand-over to the writer is held and handed over with the others of that frame
    // when it ends: a room whose lines come one at a time pays the writer's wake-up, its
    // transaction and its hand-back once a frame rather than once a line. A delivery after a
    // quiet frame goes at once, and so does one with a one-to-one message (taking the held
    // lines with it, in order). Every use of the store hands the held ones over first
    // (settleWrites), so a read never misses a line delivered before it.
    void deliver(const std::vector<ImEnvelope>& batch);
    // Hands the held deliveries to the writer now (none held: does nothing).
    void handOverHeld();
    // The same on the calling (main) thread, returning the stored messages' ids (test controls).
    std::vector<std::string> ingest(const std::vector<ImEnvelope>& batch);
    // Hands held deliveries over, then waits for the writer (waitForHandedOver). Every use of
    // the store on the main loop comes after it (currentStore, storeFor, closing, opening,
    // replacing).
    void settleWrites();
    // Waits until every delivery handed to the writer is stored; held ones stay held.
    void waitForHandedOver();
    // The open store, when handles of `generation` reach it: those made since the user's store
    // was opened (null when another store has been opened or the store closed since).
    MessageStore* storeFor(uint64_t generation);
    // The open store (null when none is). Either one replaces a store that has found its file
    // damaged first (replaceDamagedStore).
    MessageStore* currentStore();
    // Closes the open store, moves its file aside and opens an empty store at the same path in
    // its place: a file that shows damage would fail every later write, in this session and
    // the next ones. The user's handles stay attached (the generation moves on, so what names a
    // position in the old file is told apart). The new store, null when none could be opened.
    MessageStore* replaceDamagedStore();
    // Stores rows in the open store; should the store find its file damaged on the way, in the
    // empty store that replaces it. What MessageStore::append returns; -1 also when no store is
    // open.
    int storeRows(std::vector<MessageStore::MessageRow>& rows);
    // Whether a handle was made on the file the store has open now (not before a replacement,
    // not another login's).
    bool isOnCurrentFile(const Conversation& conversation) const;
    bool openStoreFor(const std::string& identifier, std::string* error);
    std::string resolvedDataDir() const;

    // Conversation handle operations.
    int64_t unread(uint64_t gen, ConversationType type, const std::string& receiver);
    std::vector<std::shared_ptr<Message>> lastMessages(uint64_t gen, ConversationType type,
                                                       const std::string& receiver, int n);
    void getMessages(uint64_t gen, ConversationType type, const std::string& receiver, int count,
                     const std::shared_ptr<Message>& anchor,
                     std::function<void(std::vector<std::shared_ptr<Message>>)> ok, FailBlock fail);
    void sendMessage(uint64_t gen, ConversationType type, const std::string& receiver,
                     const std::shared_ptr<Message>& msg, SuccessBlock ok, FailBlock fail);
    void setReadMessage(uint64_t gen, ConversationType type, const std::string& receiver,
                        const std::shared_ptr<Message>& upTo);

    std::shared_ptr<ImTransport> transport;
    std::string dataDir;
    int logLevel = 0;
    int64_t sdkAppId = 0;
    std::weak_ptr<MessageListener> messageListener;
    std::weak_ptr<ConnectionListener> connectionListener;
    std::weak_ptr<UserStatusListener> userStatusListener;

    std::string user;         // "" when signed out
    std::string pendingUser;  // the identifier of a login waiting for the service, "" none
    uint64_t loginNumber = 0;
    std::shared_ptr<LoginSession> receiver;  // the current login's, held for the service
    std::unique_ptr<MessageStore> store;
    // Writes received deliveries into `store` off the main loop; made with the first.
    std::unique_ptr<StoreWriter> writer;
    // Seconds between two hand-overs of deliveries to the writer, at least: one screen frame.
    static constexpr double kHandOverInterval = 1.0 / 60.0;
    // Deliveries waiting for the end of the frame, all of one login on one store.
    struct Held {
        std::vector<ImEnvelope> envelopes;
        std::string user;
        uint64_t loginNumber = 0;
        uint64_t generation = 0;
        uint64_t timer = 0;  // the run-loop call that hands them over
    };
    Held held;
    std::optional<double> lastHandOver;  // loop time of the last hand-over
    std::string storeUser;         // whose store is open
    uint64_t generation = 0;       // grows each time a store is opened, replaced or closed
    uint64_t storeGeneration = 0;  // the generation the user's store was opened at
    bool alive = true;

    std::map<std::string, std::deque<std::pair<int, std::string>>> failures;
    // Calls are kept only while recording (test controls); a running app keeps no log of what
    // its user does.
    bool recording = false;
    std::vector<ImCall> calls;
    bool holdCallbacks = false;
    struct Pending {
        std::string name;
        std::function<void()> fn;
    };
    std::vector<Pending> pending;

private:
    // A delivery's rows as the store takes them, each with the elements read from it.
    struct Delivery {
        std::vector<MessageStore::MessageRow> rows;
        std::vector<std::vector<std::shared_ptr<Elem>>> elems;
        int stored = -1;  // what MessageStore::append answered
    };
    static Delivery prepare(const std::vector<ImEnvelope>& batch, const std::string& user);
    // Gives a delivery to the store writer; its listener is posted from the hand-back.
    void handOver(std::vector<ImEnvelope> batch, std::string who, uint64_t number, uint64_t gen);
    // The delivery has been written: posts the listener with what was stored (for login
    // `number`, handles of store generation `gen`); returns the stored ids.
    std::vector<std::string> stored(Delivery delivery, uint64_t number, uint64_t gen);
};

}  // namespace im
