#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/JsonValue.h"

namespace push {

// The remote-push client: the app starts it with its access id and key, hands it the device
// token it got from the system, binds the signed-in user id as the push account and passes every
// received payload on for the service's receipt statistics.
//
// This is a local stand-in: it keeps the token and the account in memory and offers test
// controls for the states the app reacts to (unregistered, a re-registration request). While
// recording is on (a test control, off by default so a running app keeps no growing log) it
// also keeps every call in order and every received payload.
//
// Re-registration: once the service is started and has a handler, it asks the app to register
// for remote notifications by calling the handler on a later main-loop turn (never inside the
// call that installed it). Replacing the handler or resetting the service drops a request that
// has not run yet. requestReregistration() asks again (tests).
//
// Main thread only.
class PushService {
public:
    using ReregisterHandler = std::function<void()>;

    // One recorded call: the operation's name and its argument as text ("" when none).
    //   "start"                      "<accessId>"            (the key is never recorded)
    //   "setReregisterHandler"       ""
    //   "registerDevice"             the token text returned
    //   "setAccount"                 the user id
    //   "delAccount"                 the unbound user id ("" when none was bound)
    //   "handleReceiveNotification"  the payload as compact JSON text
    struct Call {
        std::string name;
        std::string argument;
        bool operator==(const Call&) const = default;
    };

    static PushService& shared();
    // Tests: a fresh service (not started, no handler, no token, no account, nothing recorded
    // yet, recording on). References obtained from shared() earlier dangle; a pending request
    // of the old one is dropped.
    static void resetShared();

    PushService();
    ~PushService();
    PushService(const PushService&) = delete;
    PushService& operator=(const PushService&) = delete;

    // Starts the service. A second start replaces the id and key.
    void start(std::uint32_t accessId, std::string accessKey);
    bool isStarted() const { return started_; }
    std::uint32_t accessId() const { return accessId_; }
    bool hasAccessKey() const { return !accessKey_.empty(); }

    void setReregisterHandler(ReregisterHandler handler);
    // Whether the user or the service turned push off for this device; the app then skips its
    // registration.
    bool isUnregistered() const { return unregistered_; }

    // Registers the device token and returns it as text: the bytes as lowercase hexadecimal,
    // two digits per byte. The text form accepts what the byte form returns (and the common
    // "<0a1b 2c3d>" spelling: brackets and spaces are dropped, letters lower-cased); a text with
    // anything but hexadecimal digits left, or of odd length, is refused: "" is returned and the
    // registered token stays.
    std::string registerDevice(const std::vector<std::uint8_t>& token);
    std::string registerDevice(std::string_view tokenText);
    // The registered token text (none before the first successful registration).
    const std::optional<std::string>& deviceToken() const { return deviceToken_; }

    // Binds `userId` as the push account (replacing any bound one). An empty id binds nothing:
    // it unbinds, as a signed-out device must not receive the last user's pushes.
    void setAccount(const std::string& userId);
    // Unbinds the push account; nothing bound stays nothing bound.
    void delAccount();
    const std::optional<std::string>& account() const { return account_; }

    // The app hands over every payload it receives, for the service's receipt statistics.
    void handleReceiveNotification(const foundation::JsonValue& payload);
    // The payloads received while recording.
    const std::vector<foundation::JsonValue>& receivedPayloads() const { return received_; }

    // --- test controls
    // Keeps calls and received payloads from now on (on) or stops keeping them (off, the
    // default); what was kept stays.
    void setRecording(bool on) { recording_ = on; }
    bool isRecording() const { return recording_; }
    void setUnregistered(bool unregistered) { unregistered_ = unregistered; }
    // Asks the app to register again: calls the handler on a later main-loop turn (nothing when
    // there is no handler or the service is not started).
    void requestReregistration();
    const std::vector<Call>& calls() const { return calls_; }
    // The names of the recorded calls, in order.
    std::vector<std::string> callNames() const;
    void clearCalls() { calls_.clear(); }

    // Lowercase hexadecimal of `bytes`, two digits per byte.
    static std::string hexText(const std::vector<std::uint8_t>& bytes);

private:
    void scheduleReregistration();
    void record(std::string name, std::string argument);

    bool started_ = false;
    std::uint32_t accessId_ = 0;
    std::string accessKey_;
    ReregisterHandler handler_;
    // Bumped whenever a pending re-registration request must be dropped.
    std::uint64_t generation_ = 0;
    bool unregistered_ = false;
    std::optional<std::string> deviceToken_;
    std::optional<std::string> account_;
    bool recording_ = false;
    std::vector<foundation::JsonValue> received_;
    std::vector<Call> calls_;
    // Posted work holds this weakly, so it never reaches a destroyed service.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace push
