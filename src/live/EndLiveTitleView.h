#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/Label.h"
#include "ui/LayoutObject.h"
#include "ui/View.h"

namespace live {

// The income block of the end-of-live summary, 260 x 95: three columns (ticket income, task
// reward, cash income), each a grey caption over its amount. Each amount reads as the amount
// in white followed by its unit in grey.
//
// Built from the interface layout "EndLiveTitleView" (registered on first load); its outlets
// ticketIncomeLabel, rewardLabel and cashLabel are weak (the block's views own them). Main
// thread only.
class EndLiveTitleView : public ui::View, public ui::LayoutObject {
    QV_VIEW_CLASS(EndLiveTitleView, ui::View)

public:
    static constexpr const char* kLayoutName = "EndLiveTitleView";
    static constexpr double kWidth = 260;
    static constexpr double kHeight = 95;
    static constexpr const char* kPrepaidUnit = "Q码";
    static constexpr const char* kCashUnit = "元";
    static constexpr const char* kAmountColor = "ffffff";
    static constexpr const char* kUnitColor = "9c9c9c";
    static constexpr double kAmountFontSize = 18;
    static constexpr double kUnitFontSize = 12;

    static std::shared_ptr<EndLiveTitleView> load();
    static void registerLayout();
    explicit EndLiveTitleView(const ui::Rect& frame = {});

    std::shared_ptr<ui::Label> ticketIncomeLabel() const { return outlet<ui::Label>("ticketIncomeLabel"); }
    std::shared_ptr<ui::Label> rewardLabel() const { return outlet<ui::Label>("rewardLabel"); }
    std::shared_ptr<ui::Label> cashLabel() const { return outlet<ui::Label>("cashLabel"); }

    // The three income texts, ticket, task, cash; fills the three labels.
    const std::vector<std::string>& datas() const { return datas_; }
    void setDatas(std::vector<std::string> datas);
    // The label shows `amount` followed by `unit`, each in its colour.
    static void setUpAttStr(const std::shared_ptr<ui::Label>& label, const std::string& amount, const std::string& unit);

private:
    std::vector<std::string> datas_;
};

}  // namespace live
