#pragma once

// RankListKind: what differs between the four rank lists (0 rich, 1 character, 2 star,
// 3 popularity): the title, the server operation and path, the label of the value and the
// entry's field it shows. Podium items and rows write their value line through valueText().
//
// A list is asked for through a screen's "open" index 0-3, which maps to the kinds in reverse
// (0 opens the popularity list, 3 the rich list); fromOpenIndex refuses any other index.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiTypes.h"
#include "api/BrowseOperations.h"
#include "ui/AttributedString.h"

namespace ui {
class Button;
}

namespace browse {

struct RichRankInfo;

struct RankListKind {
    static constexpr int kCount = 4;
    // Colours of the value line: the label part, and the number.
    static constexpr const char* kLabelColor = "282828";
    static constexpr const char* kValueColor = "EA4335";

    int type = 0;
    const char* title = "";
    const char* path = "";
    const char* label = "";

    // The kind of list type 0-3; none for any other value.
    static std::optional<RankListKind> of(std::int64_t type);
    // The kind opened by index 0-3 (list type 3 - index); none for any other index.
    static std::optional<RankListKind> fromOpenIndex(std::int64_t index);

    // The entry's value for this list.
    std::int64_t valueOf(const RichRankInfo& entry) const;
    // The label followed by the value, the label part in kLabelColor and the first occurrence
    // of the value's digits in kValueColor.
    ui::AttributedString valueText(const RichRankInfo& entry) const;

    // Follow button texts, and the button's look: "已关注" disabled in `followedColor`,
    // "关注" enabled in `openColor`; corner radius 5, clipped, border width 1 either way.
    static constexpr const char* kFollowTitle = "关注";
    static constexpr const char* kFollowedTitle = "已关注";
    static constexpr const char* kFollowedToast = "关注成功";
    static void showFollowButton(ui::Button& button, bool followed, const char* openColor,
                                 const char* followedColor);
    // Follows `userId` ("/confined/editFollowingStatus", action 1).
    static api::Task follow(const std::optional<std::string>& userId, std::function<void()> done,
                            api::FailureBlock failed);

    // Asks page `page` of this list.
    api::Task request(std::int64_t page, api::BrowseOperations::RankPageBlock success,
                      api::FailureBlock failure) const;
};

}  // namespace browse
