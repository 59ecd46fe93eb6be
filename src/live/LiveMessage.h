#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace live {

// One row of the room's chat list.
struct LiveMessage {
    static constexpr std::int64_t kLikeOrSystem = 0;
    static constexpr std::int64_t kGift = 1;
    static constexpr std::int64_t kChat = 2;

    std::optional<std::string> userId;  // none on system rows
    std::optional<std::string> avatar;
    std::optional<std::string> level;  // "Lv.<n>"
    std::optional<std::string> name;
    std::optional<std::string> content;
    std::int64_t messageType = kLikeOrSystem;
    std::optional<std::string> giftUrl;  // gift rows
    // The IM identifier the row's line came from (received lines only): a card opened from the
    // row is shown only when the user record names the same identifier.
    std::optional<std::string> senderIdentifier;

    bool operator==(const LiveMessage&) const = default;
};

}  // namespace live
