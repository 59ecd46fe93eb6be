/*
 * Implements the in-process IM transport. Each transport call first records itself (only while
 * recording is on) and then consumes a queued failure for its op name. Next it checks login state
 * and arguments, and only then touches the Impl state. Impl holds per-user weak session sinks,
 * groups with their joining order and member records, login scripts, failure queues and black
 * lists. Every delivery goes through Impl, so black lists and the pruning of dead sinks apply to
 * all of them. Completions run synchronously inside each call; the test controls act on the same
 * state without recording or injected failures.
 */
#include "im/LocalImService.h"

#include <algorithm>
#include <deque>
#include <optional>

#include "foundation/RunLoop.h"
#include "foundation/Uuid.h"
#include "im/ElemCodec.h"
#include "im/ImTransportSink.h"

namespace im {

namespace {

// Per-member state: silentUntil in epoch seconds, the message sent with the member's last join,
// and whether setMemberCount invented the member, which is what lets it trim that member later.
struct MemberRecord {
    uint32_t silentUntil = 0;
    std::string joinMessage;
    bool madeUp = false;
};

// order and members hold the same names; add and remove keep them in step, so order lists exactly
// the keys of members.
struct Group {
    std::vector<std::string> order;  // members in joining order
    std::map<std::string, MemberRecord> members;
    // Only grows, so made-up names are never reused: padding a new group to 3, trimming to 1 and
    // padding to 2 again adds member-4.
    int64_t madeUpCount = 0;
    int64_t seeded = 0;  // members on other devices: counted, never listed

    bool has(const std::string& member) const { return members.count(member) != 0; }
    // Adding an existing member changes nothing, not even its madeUp flag.
    void add(const std::string& member, bool madeUp = false) {
        if (has(member)) return;
        order.push_back(member);
        members[member].madeUp = madeUp;
    }
    void remove(const std::string& member) {
        members.erase(member);
        order.erase(std::remove(order.begin(), order.end(), member), order.end());
    }
};

// Function-local static, so the slot exists on first use whatever the order of static
// initialisation.
std::shared_ptr<LocalImService>& sharedSlot() {
    static std::shared_ptr<LocalImService> slot;
    return slot;
}

}  // namespace

struct LocalImService::Impl {
    // Weak pointers: the service never keeps a client alive, and sinksOf prunes dead entries
    // lazily.
    std::map<std::string, std::vector<std::weak_ptr<ImTransportSink>>> sessions;
    std::map<std::string, Group> groups;
    // identifier to the (code, msg) that every login of it returns until scriptLogin clears the
    // entry.
    std::map<std::string, std::pair<int, std::string>> loginScripts;
    // Per op name, a FIFO of failures; each call of that op consumes at most one.
    std::map<std::string, std::deque<std::pair<int, std::string>>> failures;
    std::map<std::string, std::vector<std::string>> blackLists;  // per user, in adding order
    bool recording = false;
    std::vector<ImCall> calls;

    void record(std::string op, std::vector<std::string> args) {
        if (recording) calls.push_back({std::move(op), std::move(args)});
    }

    // Linear search of the user's own list.
    bool blocks(const std::string& user, const std::string& peer) const {
        auto it = blackLists.find(user);
        return it != blackLists.end() &&
               std::find(it->second.begin(), it->second.end(), peer) != it->second.end();
    }

    // (code, msg) of a failure queued for op, if any.
    std::optional<std::pair<int, std::string>> takeFailure(const std::string& op) {
        auto it = failures.find(op);
        if (it == failures.end() || it->second.empty()) return std::nullopt;
        // Oldest first: two failNext("send", ...) calls make the next two sends fail in that
        // order.
        auto failure = it->second.front();
        it->second.pop_front();
        return failure;
    }

    // Live sinks of the user, dropping those whose client has gone.
    std::vector<std::shared_ptr<ImTransportSink>> sinksOf(const std::string& user) {
        std::vector<std::shared_ptr<ImTransportSink>> live;
        auto it = sessions.find(user);
        if (it == sessions.end()) return live;
        auto& list = it->second;
        // The predicate locks each weak pointer once, collecting the live sinks while the dead
        // ones are removed.
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const auto& weak) {
                                      auto sink = weak.lock();
                                      if (!sink) return true;
                                      live.push_back(std::move(sink));
                                      return false;
                                  }),
                   list.end());
        // Erasing the empty entry means a user whose clients are all gone is not found at all, so
        // isLoggedIn turns false.
        if (list.empty()) sessions.erase(it);
        return live;
    }

    void deliverTo(const std::string& user, const ImEnvelope& env) {
        if (blocks(user, env.sender)) return;
        // sinksOf hands back strong pointers, which keep each sink alive while it handles the
        // delivery.
        for (auto& sink : sinksOf(user)) sink->deliver({env});
    }

    // One delivery of the envelopes the user may see: not its own, none from a blocked sender.
    void deliverBatchTo(const std::string& user, const std::vector<ImEnvelope>& batch) {
        std::vector<ImEnvelope> visible;
        for (const auto& env : batch) {
            // Filtering each envelope separately lets one batch carry lines from several senders,
            // with each member missing only its own lines and those of peers it blocks.
            if (env.sender != user && !blocks(user, env.sender)) visible.push_back(env);
        }
        // A member that may see nothing gets no empty delivery.
        if (visible.empty()) return;
        for (auto& sink : sinksOf(user)) sink->deliver(visible);
    }

    // One delivery of the batch to every member of the group (each sees what it may).
    void deliverToGroup(const std::string& groupId, const std::vector<ImEnvelope>& batch) {
        Group* g = group(groupId);
        if (!g) return;
        const std::vector<std::string> recipients = g->order;  // delivery may not change it, but be safe
        for (const auto& member : recipients) deliverBatchTo(member, batch);
    }

    Group* group(const std::string& id) {
        auto it = groups.find(id);
        return it == groups.end() ? nullptr : &it->second;
    }

    // Follows the order of names and skips names that are not in the group, so the result can be
    // shorter than the request.
    static std::vector<GroupMemberInfo> infos(const Group& g,
                                              const std::vector<std::string>& names) {
        std::vector<GroupMemberInfo> out;
        for (const auto& name : names) {
            auto it = g.members.find(name);
            if (it != g.members.end()) out.push_back({name, it->second.silentUntil});
        }
        return out;
    }
};

LocalImService::LocalImService() : impl_(std::make_unique<Impl>()) {}
LocalImService::~LocalImService() = default;

// Creates the shared service on first use; later calls return the same instance until resetShared
// replaces it.
std::shared_ptr<LocalImService> LocalImService::shared() {
    auto& slot = sharedSlot();
    if (!slot) slot = std::make_shared<LocalImService>();
    return slot;
}

// Holders of the old pointer keep the old service alive, separate from the new one.
std::shared_ptr<LocalImService> LocalImService::resetShared() {
    sharedSlot() = std::make_shared<LocalImService>();
    // A start-over is for tests: the fresh service records its calls.
    sharedSlot()->setRecording(true);
    return sharedSlot();
}

void LocalImService::login(const LoginParam& param, std::weak_ptr<ImTransportSink> sink,
                           Done done) {
    impl_->record("login", {param.identifier});
    // A queued failure wins over a login script, and a script wins over the empty-credential
    // check.
    if (auto failure = impl_->takeFailure("login")) return done(failure->first, failure->second);
    if (auto it = impl_->loginScripts.find(param.identifier); it != impl_->loginScripts.end()) {
        return done(it->second.first, it->second.second);
    }
    if (param.identifier.empty() || param.userSig.empty()) {
        return done(ImError::kLoginRejected, ImError::descriptionFor(ImError::kLoginRejected));
    }
    auto& list = impl_->sessions[param.identifier];
    auto owner = sink.lock();
    // Compared by locked pointer, so logging the same client in twice leaves one session.
    bool known = std::any_of(list.begin(), list.end(),
                             [&](const auto& weak) { return weak.lock() == owner; });
    if (!known) list.push_back(sink);
    // Reports success even if the sink had already expired; in that case no live session results.
    done(0, "");
}

void LocalImService::logout(const std::string& user, std::weak_ptr<ImTransportSink> sink,
                            Done done) {
    impl_->record("logout", {user});
    if (auto failure = impl_->takeFailure("logout")) return done(failure->first, failure->second);
    auto it = impl_->sessions.find(user);
    if (it != impl_->sessions.end()) {
        auto owner = sink.lock();
        auto& list = it->second;
        // Removes this client and, in passing, any dead ones; the user's other live clients stay
        // logged in. Logging out a user with no sessions still succeeds.
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const auto& weak) {
                                      auto live = weak.lock();
                                      return !live || live == owner;
                                  }),
                   list.end());
        if (list.empty()) impl_->sessions.erase(it);
    }
    done(0, "");
}

void LocalImService::joinGroup(const std::string& user, const std::string& groupId,
                               const std::string& msg, Done done) {
    impl_->record("joinGroup", {user, groupId, msg});
    if (auto failure = impl_->takeFailure("joinGroup"))
        return done(failure->first, failure->second);
    // isLoggedIn goes through sinksOf, so it also drops expired sessions although it is const.
    if (!isLoggedIn(user)) return done(ImError::kNotLoggedIn, ImError::descriptionFor(ImError::kNotLoggedIn));
    if (groupId.empty()) return done(ImError::kInvalidParam, ImError::descriptionFor(ImError::kInvalidParam));
    // operator[] creates the group on first join; a rejoin keeps the member's place and silence
    // but replaces its join message.
    Group& g = impl_->groups[groupId];
    g.add(user);
    g.members[user].joinMessage = msg;
    done(0, "");
}

void LocalImService::quitGroup(const std::string& user, const std::string& groupId, Done done) {
    impl_->record("quitGroup", {user, groupId});
    if (auto failure = impl_->takeFailure("quitGroup"))
        return done(failure->first, failure->second);
    if (!isLoggedIn(user)) return done(ImError::kNotLoggedIn, ImError::descriptionFor(ImError::kNotLoggedIn));
    Group* g = impl_->group(groupId);
    if (!g) return done(ImError::kNoSuchGroup, ImError::descriptionFor(ImError::kNoSuchGroup));
    if (!g->has(user)) return done(ImError::kNotGroupMember, ImError::descriptionFor(ImError::kNotGroupMember));
    g->remove(user);
    done(0, "");
}

void LocalImService::groupMembers(const std::string& user, const std::string& groupId,
                                  MembersDone done) {
    impl_->record("groupMembers", {user, groupId});
    if (auto failure = impl_->takeFailure("groupMembers"))
        return done(failure->first, failure->second, {});
    if (!isLoggedIn(user)) return done(ImError::kNotLoggedIn, ImError::descriptionFor(ImError::kNotLoggedIn), {});
    Group* g = impl_->group(groupId);
    if (!g) return done(ImError::kNoSuchGroup, ImError::descriptionFor(ImError::kNoSuchGroup), {});
    // Lists only members known here, in joining order; seeded members never appear.
    done(0, "", Impl::infos(*g, g->order));
}

void LocalImService::groupMemberCount(const std::string& user, const std::string& groupId,
                                      CountDone done) {
    impl_->record("groupMemberCount", {user, groupId});
    if (auto failure = impl_->takeFailure("groupMemberCount"))
        return done(failure->first, failure->second, 0);
    if (!isLoggedIn(user)) return done(ImError::kNotLoggedIn, ImError::descriptionFor(ImError::kNotLoggedIn), 0);
    Group* g = impl_->group(groupId);
    if (!g) return done(ImError::kNoSuchGroup, ImError::descriptionFor(ImError::kNoSuchGroup), 0);
    // Seeded 500 plus 2 joined members reports 502; a quit brings it to 501.
    done(0, "", g->seeded + static_cast<int64_t>(g->order.size()));
}

void LocalImService::groupMembersInfo(const std::string& user, const std::string& groupId,
                                      const std::vector<std::string>& members, MembersDone done) {
    impl_->record("groupMembersInfo", {user, groupId});
    if (auto failure = impl_->takeFailure("groupMembersInfo"))
        return done(failure->first, failure->second, {});
    if (!isLoggedIn(user)) return done(ImError::kNotLoggedIn, ImError::descriptionFor(ImError::kNotLoggedIn), {});
    Group* g = impl_->group(groupId);
    if (!g) return done(ImError::kNoSuchGroup, ImError::descriptionFor(ImError::kNoSuchGroup), {});
    done(0, "", Impl::infos(*g, members));
}

void LocalImService::send(const std::string& user, const ImEnvelope& env, Done done) {
    // The conversation type is recorded as its integer value.
    impl_->record("send", {user, std::to_string(static_cast<int>(env.type)), env.receiver});
    if (auto failure = impl_->takeFailure("send")) return done(failure->first, failure->second);
    if (!isLoggedIn(user)) return done(ImError::kNotLoggedIn, ImError::descriptionFor(ImError::kNotLoggedIn));
    if (env.receiver.empty()) return done(ImError::kInvalidParam, ImError::descriptionFor(ImError::kInvalidParam));
    ImEnvelope out = env;
    // The copy carries the calling user as sender, whatever the envelope held.
    out.sender = user;
    if (env.type == ConversationType::C2C) {
        // Checks the sender's own black list. The receiver's list is checked in deliverTo, where a
        // block drops the message silently while the send still reports success.
        if (impl_->blocks(user, env.receiver))
            return done(ImError::kPeerBlocked, ImError::descriptionFor(ImError::kPeerBlocked));
        out.receiver = user;  // the recipient's conversation is the one with the sender
        // A message to oneself succeeds without being delivered.
        if (env.receiver != user) impl_->deliverTo(env.receiver, out);
        return done(0, "");
    }
    if (env.type != ConversationType::Group)
        return done(ImError::kInvalidParam, ImError::descriptionFor(ImError::kInvalidParam));
    Group* g = impl_->group(env.receiver);
    if (!g) return done(ImError::kNoSuchGroup, ImError::descriptionFor(ImError::kNoSuchGroup));
    auto self = g->members.find(user);
    if (self == g->members.end())
        return done(ImError::kNotGroupMember, ImError::descriptionFor(ImError::kNotGroupMember));
    // A silentUntil at or before the current wall time lets the member talk.
    if (self->second.silentUntil > foundation::RunLoop::main().wallNow()) {
        return done(ImError::kSilenced, ImError::descriptionFor(ImError::kSilenced));
    }
    std::vector<std::string> recipients = g->order;  // delivery may not change it, but be safe
    // Unlike injected group lines, each member gets its own one-envelope delivery.
    for (const auto& member : recipients) {
        if (member != user) impl_->deliverTo(member, out);
    }
    done(0, "");
}

void LocalImService::blackList(const std::string& user, ListDone done) {
    impl_->record("blackList", {user});
    if (auto failure = impl_->takeFailure("blackList"))
        return done(failure->first, failure->second, {});
    if (!isLoggedIn(user)) return done(ImError::kNotLoggedIn, ImError::descriptionFor(ImError::kNotLoggedIn), {});
    auto it = impl_->blackLists.find(user);
    done(0, "", it == impl_->blackLists.end() ? std::vector<std::string>{} : it->second);
}

void LocalImService::addBlackList(const std::string& user, const std::vector<std::string>& peers,
                                  Done done) {
    impl_->record("addBlackList", {user});
    if (auto failure = impl_->takeFailure("addBlackList"))
        return done(failure->first, failure->second);
    if (!isLoggedIn(user)) return done(ImError::kNotLoggedIn, ImError::descriptionFor(ImError::kNotLoggedIn));
    // operator[] makes an empty list on a user's first add. Empty and duplicate peers are skipped,
    // so adding is idempotent and reports success even when nothing changed.
    auto& list = impl_->blackLists[user];
    for (const auto& peer : peers) {
        if (!peer.empty() && std::find(list.begin(), list.end(), peer) == list.end())
            list.push_back(peer);
    }
    done(0, "");
}

void LocalImService::deleteBlackList(const std::string& user, const std::vector<std::string>& peers,
                                     Done done) {
    impl_->record("deleteBlackList", {user});
    if (auto failure = impl_->takeFailure("deleteBlackList"))
        return done(failure->first, failure->second);
    if (!isLoggedIn(user)) return done(ImError::kNotLoggedIn, ImError::descriptionFor(ImError::kNotLoggedIn));
    auto& list = impl_->blackLists[user];
    // Success needs at least one removal: list [a, b] with peers [b, c] removes b and succeeds,
    // while only unknown peers, or an empty peers list, give kNotFound.
    size_t before = list.size();
    for (const auto& peer : peers)
        list.erase(std::remove(list.begin(), list.end(), peer), list.end());
    if (list.size() == before)
        return done(ImError::kNotFound, ImError::descriptionFor(ImError::kNotFound));
    done(0, "");
}

void LocalImService::createGroup(const std::string& groupId,
                                 const std::vector<std::string>& members) {
    // Makes the group if needed; existing members keep their place and records, and no login is
    // required.
    Group& g = impl_->groups[groupId];
    for (const auto& member : members) g.add(member);
}

void LocalImService::setMemberCount(const std::string& groupId, int64_t n) {
    Group& g = impl_->groups[groupId];
    // Padding a new group that has 2 real members up to 5 adds member-1 to member-3.
    while (static_cast<int64_t>(g.order.size()) < n) {
        g.add("member-" + std::to_string(++g.madeUpCount), true);
    }
    // Trim made-up members from the most recent back; removing index i moves only later ones.
    for (size_t i = g.order.size(); i-- > 0 && static_cast<int64_t>(g.order.size()) > n;) {
        // Copied, because remove erases the string that a reference would point into.
        std::string name = g.order[i];
        if (g.members[name].madeUp) g.remove(name);
    }
}

void LocalImService::seedMemberCount(const std::string& groupId, int64_t n) {
    // Negative counts clamp to 0, which takes the seed away.
    impl_->groups[groupId].seeded = std::max<int64_t>(0, n);
}

void LocalImService::setSilenceUntil(const std::string& groupId, const std::string& member,
                                     uint32_t until) {
    // Makes the group and adds the member if needed, so silence can be set before anyone joins.
    Group& g = impl_->groups[groupId];
    g.add(member);
    g.members[member].silentUntil = until;
}

std::vector<std::string> LocalImService::members(const std::string& groupId) const {
    Group* g = impl_->group(groupId);
    return g ? g->order : std::vector<std::string>{};
}

std::string LocalImService::joinMessage(const std::string& groupId,
                                        const std::string& member) const {
    Group* g = impl_->group(groupId);
    // An unknown group and an unknown member both give "".
    if (!g) return "";
    auto it = g->members.find(member);
    return it == g->members.end() ? "" : it->second.joinMessage;
}

void LocalImService::scriptLogin(const std::string& identifier, int code, std::string msg) {
    if (code == 0) {
        impl_->loginScripts.erase(identifier);
    } else {
        impl_->loginScripts[identifier] = {code, std::move(msg)};
    }
}

void LocalImService::failNext(const std::string& op, int code, std::string msg) {
    impl_->failures[op].emplace_back(code, std::move(msg));
}

std::string LocalImService::injectIncoming(const std::string& toUser, const std::string& sender,
                                           ConversationType type, const std::string& receiver,
                                           const std::vector<std::shared_ptr<Elem>>& elems) {
    return injectIncomingJson(toUser, sender, type, receiver, ElemCodec::encode(elems));
}

std::string LocalImService::injectIncomingJson(const std::string& toUser, const std::string& sender,
                                               ConversationType type, const std::string& receiver,
                                               std::string elemsJson) {
    ImEnvelope env;
    env.msgId = foundation::Uuid::v4();
    env.sender = sender;
    env.type = type;
    // A one-to-one line from peer_7 with an empty receiver is filed under peer_7's conversation; a
    // group line keeps its receiver as given.
    env.receiver = receiver.empty() && type == ConversationType::C2C ? sender : receiver;
    env.timestamp = foundation::RunLoop::main().wallNow();
    env.elemsJson = std::move(elemsJson);
    // Goes straight to toUser's sessions without checking the sender's login or membership;
    // toUser's black list still applies.
    impl_->deliverTo(toUser, env);
    return env.msgId;
}

std::string LocalImService::injectGroupMessage(const std::string& groupId,
                                               const std::string& sender,
                                               const std::vector<std::shared_ptr<Elem>>& elems) {
    return injectGroupMessages(groupId, {{sender, elems}}).front();
}

std::string LocalImService::injectGroupMessageJson(const std::string& groupId, const std::string& sender,
                                                   std::string elemsJson) {
    return injectEncodedGroupMessages(groupId, {{sender, std::move(elemsJson)}}).front();
}

std::vector<std::string> LocalImService::injectGroupMessages(const std::string& groupId,
                                                             const std::vector<GroupLine>& lines) {
    std::vector<EncodedGroupLine> encoded;
    encoded.reserve(lines.size());
    // Encoding happens here, before any envelope is built, so the timed delivery below covers only
    // the receiving side.
    for (const auto& line : lines) encoded.push_back(encode(line));
    return injectEncodedGroupMessages(groupId, encoded);
}

LocalImService::EncodedGroupLine LocalImService::encode(const GroupLine& line) {
    return {line.sender, ElemCodec::encode(line.elems)};
}

std::vector<std::string> LocalImService::injectEncodedGroupMessages(
    const std::string& groupId, const std::vector<EncodedGroupLine>& lines) {
    std::vector<ImEnvelope> batch;
    std::vector<std::string> ids;
    // All lines of a batch share one timestamp, taken once.
    const double now = foundation::RunLoop::main().wallNow();
    for (const auto& line : lines) {
        ImEnvelope env;
        env.msgId = foundation::Uuid::v4();
        env.sender = line.sender;
        env.type = ConversationType::Group;
        env.receiver = groupId;
        env.timestamp = now;
        env.elemsJson = line.elemsJson;
        ids.push_back(env.msgId);
        batch.push_back(std::move(env));
    }
    // The group is looked up only at delivery: for an unknown group nothing is delivered, yet ids
    // are still returned.
    impl_->deliverToGroup(groupId, batch);
    return ids;
}

void LocalImService::forceOffline(const std::string& user) {
    auto sinks = impl_->sinksOf(user);
    // The entry is erased before any sink is told, so a sink that checks isLoggedIn from
    // forceOffline already sees the user offline.
    impl_->sessions.erase(user);
    for (auto& sink : sinks) sink->forceOffline();
}

void LocalImService::expireSignature(const std::string& user) {
    // Sessions stay registered; only the notification is sent.
    for (auto& sink : impl_->sinksOf(user)) sink->userSigExpired();
}

bool LocalImService::isLoggedIn(const std::string& user) const {
    return sessionCount(user) > 0;
}

size_t LocalImService::sessionCount(const std::string& user) const {
    // Counts live sinks only, pruning dead ones as a side effect.
    return impl_->sinksOf(user).size();
}

void LocalImService::setRecording(bool on) {
    // Turning recording off keeps the calls already recorded; clearCalls empties them.
    impl_->recording = on;
}
bool LocalImService::isRecording() const {
    return impl_->recording;
}

const std::vector<ImCall>& LocalImService::calls() const {
    return impl_->calls;
}
void LocalImService::clearCalls() {
    impl_->calls.clear();
}

}  // namespace im
