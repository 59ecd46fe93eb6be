/*
 * Keeps one process-wide PushService in a function-local slot and holds its start parameters,
 * device token and account in memory, recording calls only while recording is on. Every
 * re-registration request goes through scheduleReregistration, which bumps a generation number and
 * posts the handler to the main run loop. The posted work runs only if the service still exists
 * and no later request has bumped the number, so only the newest pending request calls the
 * handler. The text form of registerDevice decodes its hex and then goes through the byte form, so
 * both store and record the same text.
 */
#include "push/PushService.h"

#include <memory>
#include <utility>

#include "foundation/RunLoop.h"
#include "foundation/Text.h"

namespace push {

namespace {
std::unique_ptr<PushService>& instanceSlot() {
    static std::unique_ptr<PushService> instance;
    return instance;
}
}  // namespace

PushService& PushService::shared() {
    auto& slot = instanceSlot();
    // Created on first use, with recording off by default.
    if (!slot) slot = std::make_unique<PushService>();
    return *slot;
}

void PushService::resetShared() {
    // Replacing the service destroys the old one and expires its alive_, so work it had posted
    // returns without touching it.
    instanceSlot() = std::make_unique<PushService>();
    // A start-over is for tests: the fresh service records.
    instanceSlot()->setRecording(true);
}

PushService::PushService() = default;
PushService::~PushService() = default;

void PushService::start(std::uint32_t accessId, std::string accessKey) {
    started_ = true;
    accessId_ = accessId;
    accessKey_ = std::move(accessKey);
    record("start", std::to_string(accessId));
    scheduleReregistration();
}

void PushService::setReregisterHandler(ReregisterHandler handler) {
    handler_ = std::move(handler);
    record("setReregisterHandler", "");
    scheduleReregistration();
}

void PushService::requestReregistration() { scheduleReregistration(); }

void PushService::scheduleReregistration() {
    // Bumped before the checks, so even a call that returns early drops the request already
    // posted: setting an empty handler after start cancels the earlier one.
    const auto generation = ++generation_;
    if (!started_ || !handler_) return;
    std::weak_ptr<int> alive = alive_;
    foundation::RunLoop::main().post([this, alive, generation] {
        // Checks alive first, since `this` may already be destroyed before generation_ is read.
        if (alive.expired() || generation != generation_ || !handler_) return;
        // A copy: the handler may replace itself.
        auto handler = handler_;
        handler();
    });
}

std::string PushService::hexText(const std::vector<std::uint8_t>& bytes) {
    return foundation::Text::hexPairs(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string PushService::registerDevice(const std::vector<std::uint8_t>& token) {
    auto text = hexText(token);
    // Empty bytes give empty text, which is refused: the stored token stays, but the call is still
    // recorded with an empty argument.
    if (text.empty()) {
        record("registerDevice", "");
        return {};
    }
    deviceToken_ = text;
    record("registerDevice", text);
    return text;
}

std::string PushService::registerDevice(std::string_view tokenText) {
    // The printed form of the token bytes: hex pairs, possibly in "<...>" and grouped by spaces.
    std::string digits;
    digits.reserve(tokenText.size());
    for (char c : tokenText) {
        // Only '<', '>' and spaces are dropped. Re-encoding the decoded bytes lower-cases the
        // result, so "0A1B" is stored as "0a1b".
        if (c != '<' && c != '>' && c != ' ') digits.push_back(c);
    }
    const auto bytes = foundation::Text::fromHexPairs(digits);
    if (!bytes) {
        record("registerDevice", "");
        return {};
    }
    return registerDevice(std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
}

void PushService::setAccount(const std::string& userId) {
    // An empty id goes through delAccount, so it is recorded as "delAccount", not "setAccount".
    if (userId.empty()) {
        delAccount();
        return;
    }
    account_ = userId;
    record("setAccount", userId);
}

void PushService::delAccount() {
    // Records the bound id before clearing it, or "" when none was bound.
    record("delAccount", account_.value_or(""));
    account_.reset();
}

void PushService::handleReceiveNotification(const foundation::JsonValue& payload) {
    // Payloads are kept only while recording; otherwise they are dropped entirely.
    if (!recording_) return;
    received_.push_back(payload);
    record("handleReceiveNotification", payload.toText());
}

void PushService::record(std::string name, std::string argument) {
    if (recording_) calls_.push_back({std::move(name), std::move(argument)});
}

std::vector<std::string> PushService::callNames() const {
    std::vector<std::string> names;
    names.reserve(calls_.size());
    for (const auto& c : calls_) names.push_back(c.name);
    return names;
}

}  // namespace push
