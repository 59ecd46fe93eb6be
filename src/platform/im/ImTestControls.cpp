/*
 * Gives tests direct reach into one client's core through the friend access ImClient grants: each
 * method reads or changes a part of its ClientCore, such as queued failures, the recording flag
 * and call log, the open store, the store writer and the queue of held callbacks. Injected
 * messages become envelopes here and go to the core's ingest, which returns their ids. Held
 * callbacks wait in the pending queue until release posts them. The controls keep a reference to
 * the client, so the client must outlive them.
 */
#include "im/ImTestControls.h"

#include "foundation/RunLoop.h"
#include "foundation/Uuid.h"
#include "im/ClientCore.h"
#include "im/ElemCodec.h"
#include "im/ImClient.h"
#include "im/StoreWriter.h"

namespace im {

ImTestControls::ImTestControls(ImClient& client) : client_(client) {}

void ImTestControls::failNext(const std::string& op, int code, std::string msg) {
    // Appended, so several failures queued for one op are used first in, first out.
    client_.core_->failures[op].emplace_back(code, std::move(msg));
}

void ImTestControls::setRecording(bool on) {
    client_.core_->recording = on;
}

bool ImTestControls::isRecording() const {
    return client_.core_->recording;
}

std::vector<ImCall> ImTestControls::calls() const {
    return client_.core_->calls;
}

std::vector<std::string> ImTestControls::callNames() const {
    std::vector<std::string> names;
    for (const auto& call : client_.core_->calls) names.push_back(call.op);
    return names;
}

void ImTestControls::clearCalls() {
    client_.core_->calls.clear();
}

std::string ImTestControls::injectIncoming(const std::string& sender, ConversationType type,
                                           const std::string& receiver,
                                           std::vector<std::shared_ptr<Elem>> elems) {
    auto ids = injectBatch({{sender, type, receiver, std::move(elems)}});
    // ingest returns no ids when it stores nothing, and that becomes "".
    return ids.empty() ? std::string() : ids.front();
}

std::vector<std::string> ImTestControls::injectBatch(const std::vector<Incoming>& batch) {
    std::vector<ImEnvelope> envelopes;
    // Read once, so every envelope of a batch carries the same time.
    double now = foundation::RunLoop::main().wallNow();
    for (const auto& in : batch) {
        ImEnvelope env;
        env.msgId = foundation::Uuid::v4();
        env.sender = in.sender;
        env.type = in.type;
        // A one-to-one message with no receiver goes under its sender, since a delivery names the
        // recipient's conversation; a group message keeps its receiver as given.
        env.receiver =
            in.receiver.empty() && in.type == ConversationType::C2C ? in.sender : in.receiver;
        env.timestamp = now;
        env.elemsJson = ElemCodec::encode(in.elems);
        envelopes.push_back(std::move(env));
    }
    return client_.core_->ingest(envelopes);
}

void ImTestControls::setConversationOrder(
    const std::vector<std::pair<ConversationType, std::string>>& front) {
    // With no open store the order is left as it is.
    if (auto* store = client_.core_->currentStore()) store->setOrder(front);
}

std::vector<std::string> ImTestControls::blackList() const {
    auto* store = client_.core_->currentStore();
    return store ? store->blackList() : std::vector<std::string>{};
}

int64_t ImTestControls::readMark(ConversationType type, const std::string& receiver) const {
    auto* store = client_.core_->currentStore();
    if (!store) return 0;
    auto row = store->findConversation(type, receiver);
    // Gives 0 both when there is no row and when nothing has been marked read.
    return row ? row->readSeq : 0;
}

void ImTestControls::waitForStoreCheckpoints() {
    // Deliveries held for the frame stay held: waiting here must not hand them over early.
    auto& core = *client_.core_;
    // Waits only for jobs already given to the writer, then for checkpoints of the open store, if
    // there is one.
    core.waitForHandedOver();
    if (core.store) core.store->waitForCheckpoints();
}

void ImTestControls::handOverHeldLines() {
    client_.core_->handOverHeld();
}

std::uint64_t ImTestControls::deliveriesWrittenOffTheMainLoop() const {
    // Counted once the jobs given so far have run: a job hands its delivery back to the main
    // loop before the writer counts it.
    auto& core = *client_.core_;
    core.waitForHandedOver();
    // 0 when the core has no writer.
    return core.writer ? core.writer->jobsRun() : 0;
}

void ImTestControls::holdCallbacks(bool hold) {
    client_.core_->holdCallbacks = hold;
    if (!hold) releaseAll();
}

size_t ImTestControls::pendingCount() const {
    return client_.core_->pending.size();
}

std::vector<std::string> ImTestControls::pendingNames() const {
    std::vector<std::string> names;
    for (const auto& p : client_.core_->pending) names.push_back(p.name);
    return names;
}

void ImTestControls::release(size_t index) {
    auto& pending = client_.core_->pending;
    if (index >= pending.size()) return;
    auto job = std::move(pending[index]);
    // Taken out before posting, so each later entry's index drops by one.
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(index));
    bool held = client_.core_->holdCallbacks;
    // Holding is turned off only for this post, so post sends the job on instead of queuing it
    // again; the earlier flag is then put back.
    client_.core_->holdCallbacks = false;
    client_.core_->post(std::move(job.name), std::move(job.fn));
    client_.core_->holdCallbacks = held;
}

void ImTestControls::releaseAll() {
    while (!client_.core_->pending.empty()) release(0);
}

}  // namespace im
