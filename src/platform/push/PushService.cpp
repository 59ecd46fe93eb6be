#include "push/PushService.h"

#include <cctype>
#include <memory>
#include <utility>

#include "foundation/RunLoop.h"

namespace push {

namespace {
std::unique_ptr<PushService>& instanceSlot() {
    static std::unique_ptr<PushService> instance;
    return instance;
}
}  // namespace

PushService& PushService::shared() {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_unique<PushService>();
    return *slot;
}

void PushService::resetShared() {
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
    const auto generation = ++generation_;
    if (!started_ || !handler_) return;
    std::weak_ptr<int> alive = alive_;
    foundation::RunLoop::main().post([this, alive, generation] {
        if (alive.expired() || generation != generation_ || !handler_) return;
        // A copy: the handler may replace itself.
        auto handler = handler_;
        handler();
    });
}

std::string PushService::hexText(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (auto b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0f]);
    }
    return out;
}

std::string PushService::registerDevice(const std::vector<std::uint8_t>& token) {
    auto text = hexText(token);
    if (text.empty()) {
        record("registerDevice", "");
        return {};
    }
    deviceToken_ = text;
    record("registerDevice", text);
    return text;
}

std::string PushService::registerDevice(std::string_view tokenText) {
    std::string text;
    text.reserve(tokenText.size());
    bool valid = true;
    for (char c : tokenText) {
        if (c == '<' || c == '>' || c == ' ') continue;
        const auto u = static_cast<unsigned char>(c);
        if (!std::isxdigit(u)) {
            valid = false;
            break;
        }
        text.push_back(static_cast<char>(std::tolower(u)));
    }
    if (!valid || text.empty() || text.size() % 2 != 0) {
        record("registerDevice", "");
        return {};
    }
    deviceToken_ = text;
    record("registerDevice", text);
    return text;
}

void PushService::setAccount(const std::string& userId) {
    if (userId.empty()) {
        delAccount();
        return;
    }
    account_ = userId;
    record("setAccount", userId);
}

void PushService::delAccount() {
    record("delAccount", account_.value_or(""));
    account_.reset();
}

void PushService::handleReceiveNotification(const foundation::JsonValue& payload) {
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
