/*
 * Fronts a ClientCore. Most calls record themselves and check their preconditions through the
 * core's begin. They then hand the work to the transport with a callback that holds the core only
 * weakly and reports through postOk, postFail or postError on the main loop. login and logout keep
 * the signed-in user, the LoginSession receiver and the user's message store in step, and
 * loginNumber lets a late login answer be told apart from the live one. Conversation calls read
 * the store the core has open. Black-list answers are copied only into a store that storeFor still
 * returns for the generation taken when the call began.
 */
#include "im/ImClient.h"

#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "im/ClientCore.h"
#include "im/ConnectionListener.h"
#include "im/Conversation.h"
#include "im/ImTransport.h"
#include "im/LocalImService.h"
#include "im/LoginSession.h"
#include "im/MessageStore.h"

namespace im {

namespace {

// The slot is a function-local static, so it is created on first use.
std::unique_ptr<ImClient>& sharedSlot() {
    static std::unique_ptr<ImClient> slot;
    return slot;
}

bool validType(ConversationType type) {
    return type == ConversationType::C2C || type == ConversationType::Group ||
           type == ConversationType::System;
}

}  // namespace

ImClient::ImClient(std::shared_ptr<ImTransport> transport, std::string dataDir)
    : core_(std::make_shared<ClientCore>(std::move(transport), std::move(dataDir))) {}

ImClient::~ImClient() {
    // Callbacks that later fail to lock this core return without doing anything.
    core_->shutdown();
}

ImClient& ImClient::shared() {
    auto& slot = sharedSlot();
    // The first call builds the instance on the shared local service.
    if (!slot) slot = std::make_unique<ImClient>(LocalImService::shared());
    return *slot;
}

ImClient& ImClient::resetShared(std::shared_ptr<ImTransport> transport, std::string dataDir) {
    // With no transport given, the local service's resetShared supplies a fresh one.
    if (!transport) transport = LocalImService::resetShared();
    ImClient& client = shared();
    client.core_->shutdown();
    // The core is replaced, not the ImClient, so references from shared() stay usable. Handles
    // holding the old core only weakly become detached once it is gone.
    client.core_ = std::make_shared<ClientCore>(std::move(transport), std::move(dataDir));
    // A start-over is for tests: the fresh client records its calls.
    client.core_->recording = true;
    return client;
}

std::string ImClient::storePath(const std::string& dataDir, const std::string& identifier) {
    // The identifier comes from outside: hex-encoding it keeps every byte out of the path's
    // syntax and keeps distinct identifiers in distinct files.
    return dataDir + "/im/u" + foundation::Text::hexPairs(identifier) + ".sqlite";
}

std::string ImClient::currentStorePath() const {
    // Empty while no store is open.
    return core_->store ? core_->store->path() : "";
}

void ImClient::setLogLevel(int level) {
    core_->logLevel = level;
}
int ImClient::logLevel() const {
    return core_->logLevel;
}

int ImClient::initSdk(int64_t sdkAppId) {
    // This only records the call and keeps the id; it always returns 0.
    core_->record("initSdk", {std::to_string(sdkAppId)});
    core_->sdkAppId = sdkAppId;
    return 0;
}

int64_t ImClient::sdkAppId() const {
    return core_->sdkAppId;
}

void ImClient::setMessageListener(std::weak_ptr<MessageListener> listener) {
    core_->messageListener = std::move(listener);
}
void ImClient::setConnectionListener(std::weak_ptr<ConnectionListener> listener) {
    core_->connectionListener = std::move(listener);
}
void ImClient::setUserStatusListener(std::weak_ptr<UserStatusListener> listener) {
    core_->userStatusListener = std::move(listener);
}

void ImClient::login(const LoginParam& param, SuccessBlock ok, FailBlock fail) {
    const std::string op = "login";
    auto core = core_;
    if (!core->begin(op, {param.identifier, std::to_string(param.sdkAppId), param.accountType},
                     fail, false)) {
        return;
    }
    // An empty identifier or signature, or an identifier longer than kMaxIdentifierBytes, fails
    // before any login state changes.
    if (param.identifier.empty() || param.userSig.empty() ||
        param.identifier.size() > kMaxIdentifierBytes) {
        return core->postError(op, fail, ImError::kInvalidParam, "invalid identifier or signature");
    }
    if (!core->transport) return core->postError(op, fail, ImError::kNoTransport, "no IM service");
    // Already signed in as this user: this succeeds at once, without asking the service or
    // touching the store.
    if (core->user == param.identifier) return core->postOk(op, ok);

    // One login per client: whatever login there was ends here, whatever the service answers,
    // and another user's store closes.
    auto ended = core->endLogin();
    if (!ended.user.empty())
        core->transport->logout(ended.user, ended.receiver, [](int, const std::string&) {});
    // Signing in again as the user whose store is open keeps that store open.
    if (core->storeUser != param.identifier) core->closeStore();

    // Captured before the request, this number is compared with loginNumber when the answer comes,
    // to tell whether this login is still the live one.
    const uint64_t number = core->loginNumber;
    const std::string identifier = param.identifier;
    auto receiver = std::make_shared<LoginSession>(core, number, identifier);
    // The receiver and pendingUser are set before the request, so a logout in the meantime can
    // find this pending login and call it off.
    core->receiver = receiver;
    core->pendingUser = identifier;
    std::weak_ptr<ClientCore> weak = core;
    std::weak_ptr<LoginSession> weakReceiver = receiver;
    core->transport->login(
        param, receiver,
        [weak, weakReceiver, number, identifier, ok, fail, op](int code, const std::string& msg) {
            auto self = weak.lock();
            if (!self) return;
            if (self->loginNumber != number) {
                // Called off by a logout, another login or a reset while on its way: end the
                // session the service opened for it.
                if (code == 0)
                    self->transport->logout(identifier, weakReceiver,
                                            [](int, const std::string&) {});
                // The caller gets kCancelled whether the service accepted or refused.
                return self->postError(op, fail, ImError::kCancelled,
                                      "the login was called off before it completed");
            }
            self->pendingUser.clear();
            if (code != 0) {
                // A refused login drops the receiver, so nothing more reaches it.
                self->receiver.reset();
                return self->postFail(op, fail, code, msg);
            }
            std::string error;
            // The login counts only once the user's store opens. If it cannot open, the new
            // service session is ended and kStoreFailure is reported.
            if (!self->openStoreFor(identifier, &error)) {
                QV_LOGF("im: %@", error);
                self->transport->logout(identifier, weakReceiver, [](int, const std::string&) {});
                self->receiver.reset();
                return self->postError(op, fail, ImError::kStoreFailure,
                                      "cannot open the message store");
            }
            self->user = identifier;
            self->postOk(op, ok);
            std::weak_ptr<ClientCore> again = self;
            // onConnSucc goes out in its own main-loop post. The listener is looked up when that
            // post runs, so one set or dropped in the meantime is honoured.
            self->post("onConnSucc", [again] {
                auto core = again.lock();
                if (!core) return;
                if (auto listener = core->connectionListener.lock()) listener->onConnSucc();
            });
        });
}

void ImClient::logout(SuccessBlock ok, FailBlock fail) {
    const std::string op = "logout";
    auto core = core_;
    // The call is recorded under the signed-in user or, while a login is still on its way, under
    // the pending one.
    if (!core->begin(op, {core->user.empty() ? core->pendingUser : core->user}, fail, false))
        return;
    // The login ends here whatever the service answers, so nothing more reaches a user who asked
    // to sign out, and their store closes so the next user's list starts empty.
    auto ended = core->endLogin();
    // The store closes before the service answers, so a logout the service refuses still leaves no
    // store open.
    core->closeStore();
    // A login still on its way is called off; its answer is ignored when it comes.
    if (ended.wasPending) return core->postOk(op, ok);
    // When no one was signed in or pending, endLogin and closeStore have already run before
    // kNotLoggedIn is reported.
    if (ended.user.empty()) return core->postError(op, fail, ImError::kNotLoggedIn, "not logged in");
    if (!core->transport) return core->postError(op, fail, ImError::kNoTransport, "no IM service");
    std::weak_ptr<ClientCore> weak = core;
    core->transport->logout(ended.user, ended.receiver,
                            [weak, ok, fail, op](int code, const std::string& msg) {
                                auto self = weak.lock();
                                if (!self) return;
                                if (code != 0) return self->postFail(op, fail, code, msg);
                                self->postOk(op, ok);
                            });
}

std::string ImClient::getLoginUser() const {
    return core_->user;
}

namespace {

// Makes the transport callback for calls that answer with a status alone: a non-zero code goes to
// postFail and zero to postOk. Nothing happens once the core is gone.
ImTransport::Done doneFor(const std::shared_ptr<ClientCore>& core, std::string op, SuccessBlock ok,
                          FailBlock fail) {
    std::weak_ptr<ClientCore> weak = core;
    return [weak, op = std::move(op), ok = std::move(ok), fail = std::move(fail)](
               int code, const std::string& msg) {
        auto self = weak.lock();
        if (!self) return;
        if (code != 0) return self->postFail(op, fail, code, msg);
        self->postOk(op, ok);
    };
}

template <class T>
std::function<void(int, const std::string&, T)> resultFor(const std::shared_ptr<ClientCore>& core,
                                                          std::string op, std::function<void(T)> ok,
                                                          FailBlock fail) {
    std::weak_ptr<ClientCore> weak = core;
    return [weak, op = std::move(op), ok = std::move(ok), fail = std::move(fail)](
               int code, const std::string& msg, T value) {
        auto self = weak.lock();
        if (!self) return;
        if (code != 0) return self->postFail(op, fail, code, msg);
        // The value moves into a main-loop post. With no ok set, a success posts nothing.
        if (ok) self->post(op + ".ok", [ok, value = std::move(value)] { ok(value); });
    };
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    // Joins the items with commas for the call record: "a" and "b" give "a,b".
    for (const auto& item : items) text += (text.empty() ? "" : ",") + item;
    return text;
}

}  // namespace

void ImClient::joinGroup(const std::string& groupId, const std::string& msg, SuccessBlock ok,
                         FailBlock fail) {
    if (!core_->begin("joinGroup", {groupId, msg}, fail)) return;
    core_->transport->joinGroup(core_->user, groupId, msg, doneFor(core_, "joinGroup", ok, fail));
}

void ImClient::quitGroup(const std::string& groupId, SuccessBlock ok, FailBlock fail) {
    if (!core_->begin("quitGroup", {groupId}, fail)) return;
    core_->transport->quitGroup(core_->user, groupId, doneFor(core_, "quitGroup", ok, fail));
}

void ImClient::getGroupMembers(const std::string& groupId,
                               std::function<void(std::vector<GroupMemberInfo>)> ok,
                               FailBlock fail) {
    if (!core_->begin("getGroupMembers", {groupId}, fail)) return;
    core_->transport->groupMembers(core_->user, groupId,
                                   resultFor<std::vector<GroupMemberInfo>>(
                                       core_, "getGroupMembers", std::move(ok), std::move(fail)));
}

void ImClient::getGroupMemberCount(const std::string& groupId, std::function<void(int64_t)> ok,
                                   FailBlock fail) {
    if (!core_->begin("getGroupMemberCount", {groupId}, fail)) return;
    core_->transport->groupMemberCount(
        core_->user, groupId,
        resultFor<int64_t>(core_, "getGroupMemberCount", std::move(ok), std::move(fail)));
}

void ImClient::getGroupSelfInfo(const std::string& groupId, std::function<void(GroupMemberInfo)> ok,
                                FailBlock fail) {
    const std::string op = "getGroupSelfInfo";
    if (!core_->begin(op, {groupId}, fail)) return;
    std::weak_ptr<ClientCore> weak = core_;
    // Asks the service about the signed-in user alone.
    core_->transport->groupMembersInfo(core_->user, groupId, {core_->user},
                                       [weak, ok, fail, op](int code, const std::string& msg,
                                                            std::vector<GroupMemberInfo> members) {
                                           auto self = weak.lock();
                                           if (!self) return;
                                           if (code != 0)
                                               return self->postFail(op, fail, code, msg);
                                           // An empty answer is reported as kNotGroupMember;
                                           // otherwise the first entry is taken.
                                           if (members.empty()) {
                                               return self->postError(op, fail,
                                                                     ImError::kNotGroupMember,
                                                                     "not a member of the group");
                                           }
                                           GroupMemberInfo info = members.front();
                                           if (ok) self->post(op + ".ok", [ok, info] { ok(info); });
                                       });
}

void ImClient::getGroupMembersInfo(const std::string& groupId,
                                   const std::vector<std::string>& members,
                                   std::function<void(std::vector<GroupMemberInfo>)> ok,
                                   FailBlock fail) {
    if (!core_->begin("getGroupMembersInfo", {groupId, joined(members)}, fail)) return;
    core_->transport->groupMembersInfo(
        core_->user, groupId, members,
        resultFor<std::vector<GroupMemberInfo>>(core_, "getGroupMembersInfo", std::move(ok),
                                                std::move(fail)));
}

std::shared_ptr<Conversation> ImClient::getConversation(ConversationType type,
                                                        const std::string& receiver) {
    core_->record("getConversation", {std::to_string(static_cast<int>(type)), receiver});
    MessageStore* store = core_->currentStore();
    // Gives null when no store is open, the type is not C2C, Group or System, or the receiver is
    // empty. The call is still recorded.
    if (!store || !validType(type) || receiver.empty()) return nullptr;
    const double now = foundation::RunLoop::main().wallNow();
    // Creates the conversation if it is missing, stamped with the wall-clock time. A handle is
    // made only once the store holds the conversation.
    if (!store->ensureConversation(type, receiver, now)) {
        // A file that turned out damaged is replaced, and the conversation made in the new one.
        if (!store->damaged()) return nullptr;
        // Tried once more in the replacement store; a second failure gives null.
        store = core_->replaceDamagedStore();
        if (!store || !store->ensureConversation(type, receiver, now)) return nullptr;
    }
    return core_->handle(type, receiver);
}

int64_t ImClient::getConversationCount() const {
    MessageStore* store = core_->currentStore();
    return store ? store->conversationCount() : 0;
}

std::shared_ptr<Conversation> ImClient::getConversationByIndex(int64_t i) const {
    MessageStore* store = core_->currentStore();
    if (!store) return nullptr;
    auto row = store->conversationAt(i);
    // Null whenever conversationAt has no row for i.
    if (!row) return nullptr;
    return core_->handle(row->type, row->receiver);
}

int64_t ImClient::getUnreadTotal(ConversationType type,
                                 const std::vector<std::string>& except) const {
    MessageStore* store = core_->currentStore();
    return store ? store->unreadTotal(type, except) : 0;
}

bool ImClient::isListed(ConversationType type, const std::string& receiver) const {
    MessageStore* store = core_->currentStore();
    const auto row = store ? store->findConversation(type, receiver) : std::nullopt;
    // A deleted row still exists in the store but does not count as listed.
    return row && !row->deleted;
}

bool ImClient::deleteConversation(ConversationType type, const std::string& receiver) {
    core_->record("deleteConversation", {std::to_string(static_cast<int>(type)), receiver});
    MessageStore* store = core_->currentStore();
    // With no store open, nothing is deleted and false is returned.
    return store && store->deleteConversation(type, receiver);
}

void ImClient::getBlackList(std::function<void(std::vector<std::string>)> ok, FailBlock fail) {
    const std::string op = "getBlackList";
    if (!core_->begin(op, {}, fail)) return;
    std::weak_ptr<ClientCore> weak = core_;
    core_->transport->blackList(
        core_->user, [weak, gen = core_->generation, ok, fail, op](int code, const std::string& msg,
                                                                   std::vector<std::string> peers) {
            auto self = weak.lock();
            if (!self) return;
            if (code != 0) return self->postFail(op, fail, code, msg);
            // The service's list is the user's; the store keeps a copy for offline reads.
            if (MessageStore* store = self->storeFor(gen)) store->replaceBlackList(peers);
            if (ok) self->post(op + ".ok", [ok, peers = std::move(peers)] { ok(peers); });
        });
}

void ImClient::addBlackList(const std::vector<std::string>& peers, SuccessBlock ok,
                            FailBlock fail) {
    const std::string op = "addBlackList";
    if (!core_->begin(op, {joined(peers)}, fail)) return;
    bool any = false;
    // At least one non-empty peer is needed. An empty list, or one holding only empty strings,
    // fails with kInvalidParam.
    for (const auto& peer : peers) any = any || !peer.empty();
    if (!any) return core_->postError(op, fail, ImError::kInvalidParam, "no peer given");
    std::weak_ptr<ClientCore> weak = core_;
    core_->transport->addBlackList(
        core_->user, peers,
        [weak, gen = core_->generation, peers, ok, fail, op](int code, const std::string& msg) {
            auto self = weak.lock();
            if (!self) return;
            if (code != 0) return self->postFail(op, fail, code, msg);
            // The copy changes only after the service has accepted.
            if (MessageStore* store = self->storeFor(gen)) store->addBlackList(peers);
            self->postOk(op, ok);
        });
}

void ImClient::deleteBlackList(const std::vector<std::string>& peers, SuccessBlock ok,
                               FailBlock fail) {
    const std::string op = "deleteBlackList";
    if (!core_->begin(op, {joined(peers)}, fail)) return;
    std::weak_ptr<ClientCore> weak = core_;
    core_->transport->deleteBlackList(
        core_->user, peers,
        [weak, gen = core_->generation, peers, ok, fail, op](int code, const std::string& msg) {
            auto self = weak.lock();
            if (!self) return;
            // Not listed at the service means not listed: the copy follows either way.
            if (code == 0 || code == ImError::kNotFound) {
                if (MessageStore* store = self->storeFor(gen)) store->removeBlackList(peers);
            }
            // After kNotFound the copy has already dropped the peers, yet the caller still hears
            // of it as a failure.
            if (code != 0) return self->postFail(op, fail, code, msg);
            self->postOk(op, ok);
        });
}

}  // namespace im
