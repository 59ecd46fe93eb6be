#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace shell {
struct UserBaseInfo;
}

namespace live {

// One row of the room's chat list.
struct LiveMessage {
    static constexpr std::int64_t kLikeOrSystem = 0;
    static constexpr std::int64_t kGift = 1;
    static constexpr std::int64_t kChat = 2;
    // A chat line holds at most this many UTF-16 units: the sender refuses longer texts and a
    // received longer one is cut.
    static constexpr std::size_t kMaxChatUnits = 100;
    // A chat bubble's text: its font sizes (text and name, level badge), its margins in the
    // bubble (kTextTop above for the badge and name line, kTextBottom below) and its wrap width,
    // the screen's width less kTextSideMargins. The row's sizes and the cell's layout both
    // follow these.
    static constexpr double kTextFontSize = 12;
    static constexpr double kLevelFontSize = 11;
    static constexpr double kTextTop = 25;
    static constexpr double kTextBottom = 5;
    static constexpr double kTextSideMargins = 88;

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
    // A chat row's bubble: its height and width in points for a screen `screenWidth` wide (0 on
    // other rows). Fixed once the row is made (computeSizes), as the screen and fonts are.
    double cellHeight = 0;
    double cellContentWidth = 0;

    // Sets cellHeight and cellContentWidth from the row's texts: a chat row's bubble holds the
    // level badge and name on one line and the text wrapped to screenWidth - 88 below them.
    void computeSizes(double screenWidth);

    // A level as a row carries it: "Lv.<n>".
    static std::string levelText(std::int64_t level);

    // The row of a room line (a like or chat line): its author's id, avatar, name and level
    // ("Lv.<n>"), the line's text and type.
    static LiveMessage ofLine(const shell::UserBaseInfo& line);

    bool operator==(const LiveMessage&) const = default;
};

}  // namespace live
