#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/Label.h"
#include "ui/View.h"
#include "widgets/RLKAlertTarget.h"

namespace widgets {

// A grid of tappable text labels, one per title; a tap on label i calls operation names[i] of
// the target (the alert does not close itself: the owner presents it through AlertPresenter
// and dismisses that from the called operation).
//
// Type 0 (kSheet) is a bottom sheet: one 40-pt full-width row per title, a 5-pt strip of the
// sheet's grey before the last row, a grey line along each row's bottom. Type 1 (kCard) is a
// card of the screen's width less 96 and 105 pt high, centred on the screen: the first title a
// 50-pt header that takes no touches, the others bordered buttons side by side below it. Any
// other type is built as a sheet.
//
// Operations are looked up by name in the target's table (RLKAlertTarget) when the alert is
// built and again at the tap. A label gets no action when its name is empty, unknown to the
// table, or missing (fewer names than titles), and none of the labels has one when the user
// info has no target. Main thread only.
class RLKAlertView : public ui::View {
    QV_VIEW_CLASS(RLKAlertView, ui::View)
public:
    static constexpr std::int64_t kSheet = 0;
    static constexpr std::int64_t kCard = 1;
    static constexpr double kRowHeight = 40;
    static constexpr double kGap = 5;
    static constexpr double kCardInset = 96;
    static constexpr double kCardHeight = 105;
    static constexpr double kHeaderHeight = 50;
    static constexpr double kButtonMargin = 10;
    static constexpr double kButtonHeight = 40;

    // The one entry {target: operation names in title order}.
    struct UserInfo {
        std::weak_ptr<RLKAlertTarget> target;
        std::vector<std::string> names;
    };

    static std::shared_ptr<RLKAlertView> alertViewWithTitles(const std::vector<std::string>& titles,
                                                             const UserInfo& userInfo, std::int64_t type = kSheet) {
        return foundation::Object::create<RLKAlertView>(titles, userInfo, type);
    }
    RLKAlertView(const std::vector<std::string>& titles, const UserInfo& userInfo, std::int64_t type);

    std::int64_t type() const { return type_; }
    // The labels in title order.
    const std::vector<std::shared_ptr<ui::Label>>& allLabels() const { return allLabels_; }
    // Whether label i calls an operation when tapped.
    bool labelHasAction(std::size_t i) const;

    static ui::Color separatorColor();

private:
    std::shared_ptr<ui::Label> getBaseLabel(const std::string& title);
    void layoutSheet();
    void layoutCard();

    std::int64_t type_;
    std::vector<std::shared_ptr<ui::Label>> allLabels_;
};

}  // namespace widgets
