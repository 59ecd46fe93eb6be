/*
 * Holds the table of the four list kinds, indexed by type, and the code that podium items and rows
 * share. It looks a kind up by type or by open index, picks the entry's value, writes the coloured
 * value line, styles the follow button and sends the follow and page requests. Each request goes
 * through the shared WebClient, and the kind's type chooses the operation.
 */
#include "browse/RankListKind.h"

#include <array>
#include <utility>

#include "api/WebClient.h"
#include "models/browse/RichRankInfo.h"
#include "models/profile/ChangeToUserFocusStatusRequestModel.h"
#include "shell/ColorHex.h"
#include "ui/Button.h"
#include "ui/Layer.h"

namespace browse {

namespace {

const std::array<RankListKind, RankListKind::kCount> kKinds = {{
    {0, "富豪榜", "/confined/richRankList", "消耗Q码"},
    {1, "个性榜", "/confined/characterRankList", "魅力值"},
    {2, "红人榜", "/confined/starRankList", "粉丝："},
    {3, "人气榜", "/confined/popularRankList", "人气："},
}};

}  // namespace

std::optional<RankListKind> RankListKind::of(std::int64_t type) {
    // Rejects out-of-range types, so kKinds is never indexed past its four entries.
    if (type < 0 || type >= kCount) return std::nullopt;
    return kKinds[static_cast<std::size_t>(type)];
}

std::optional<RankListKind> RankListKind::fromOpenIndex(std::int64_t index) {
    if (index < 0 || index >= kCount) return std::nullopt;
    // Reverses the order: index 0 gives type 3, index 1 gives type 2, and index 3 gives type 0.
    return of(kCount - 1 - index);
}

std::int64_t RankListKind::valueOf(const RichRankInfo& entry) const {
    switch (type) {
        case 0: return entry.useMoneyValue;
        case 1: return entry.charmValue;
        case 2: return entry.followerCnt;
        // Type 3, and any other value a hand-built kind might carry, reads popularityValue.
        default: return entry.popularityValue;
    }
}

ui::AttributedString RankListKind::valueText(const RichRankInfo& entry) const {
    const std::string value = std::to_string(valueOf(entry));
    ui::TextAttributes labelLook;
    labelLook.color = shell::ColorHex::hexStringToColor(kLabelColor);
    ui::AttributedString text(std::string(label) + value, labelLook);
    ui::TextAttributes valueLook;
    valueLook.color = shell::ColorHex::hexStringToColor(kValueColor);
    // No label holds a digit, so the first occurrence is the number itself. For a value of 120,
    // the label part keeps kLabelColor and "120" gets kValueColor.
    text.addAttributesToFirstOccurrence(value, valueLook);
    return text;
}

void RankListKind::showFollowButton(ui::Button& button, bool followed, const char* openColor,
                                    const char* followedColor) {
    const ui::Color color = shell::ColorHex::hexStringToColor(followed ? followedColor : openColor);
    button.setTitle(std::string(followed ? kFollowedTitle : kFollowTitle));
    button.setEnabled(!followed);
    button.setTitleColor(color);
    // Setting the disabled colour as well keeps a followed, disabled button in followedColor.
    button.setTitleColor(color, ui::ControlState::Disabled);
    button.layer()->setCornerRadius(5);
    button.layer()->setMasksToBounds(true);
    button.layer()->setBorderWidth(1);
    button.layer()->setBorderColor(color);
}

api::Task RankListKind::follow(const std::optional<std::string>& userId, std::function<void()> done,
                               api::FailureBlock failed) {
    profile::ChangeToUserFocusStatusRequestModel request;
    request.targetId = userId;
    // Action 1 asks to follow. The reply's number is ignored, and only done runs.
    request.action = 1;
    return api::WebClient::sharedClient().changeToUserFocusStatus(
        request, [done = std::move(done)](const api::Task&, std::int64_t) { if (done) done(); },
        std::move(failed));
}

api::Task RankListKind::request(std::int64_t page, api::BrowseOperations::RankPageBlock success,
                                api::FailureBlock failure) const {
    auto& client = api::WebClient::sharedClient();
    switch (type) {
        case 0: return client.richRankList(page, std::move(success), std::move(failure));
        case 1: return client.characterRankList(page, std::move(success), std::move(failure));
        case 2: return client.powerRankList(page, std::move(success), std::move(failure));
        default: return client.popularityRankList(page, std::move(success), std::move(failure));
    }
}

}  // namespace browse
