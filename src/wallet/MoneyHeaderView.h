#pragma once

// MoneyHeaderView: the balance header of the wallet screens: a title ("当前可用Q码:") at the top
// left, the amount large and centred below it and, when built with one, a full-width button at
// the bottom ("充值", "提现"). The recharge screen uses it without button as its table's header;
// the prepaid and cash accounts with one. Texts are shown as given.
//
//   auto header = MoneyHeaderView::initWithButton(true);
//   header->setFrame({0, 0, width, 160});
//   header->setTitle("当前可用Q码:", amount, "充值", [weak] { ... });
//
// The button's tap calls the block when one is set; a header without button keeps the block,
// which nothing calls. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/View.h"

namespace wallet {

class MoneyHeaderView : public ui::View {
    QV_VIEW_CLASS(MoneyHeaderView, ui::View)

public:
    using Block = std::function<void()>;

    static constexpr double kTitleFontSize = 15;
    static constexpr const char* kTitleColor = "2b2b2b";
    static constexpr const char* kMoneyFontName = "Helvetica-Bold";
    static constexpr double kMoneyFontSize = 30;
    static constexpr double kSideMargin = 15;
    static constexpr double kTitleTop = 20;
    static constexpr double kMoneyGap = 15;
    static constexpr double kButtonHeight = 43;
    static constexpr double kButtonCornerRadius = 3;
    static constexpr double kButtonFontSize = 15;

    static std::shared_ptr<MoneyHeaderView> initWithButton(bool withButton);
    explicit MoneyHeaderView(bool withButton);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& moneyLabel() const { return moneyLabel_; }
    // Null for a header built without button.
    const std::shared_ptr<ui::Button>& bottomButton() const { return bottomButton_; }
    const Block& moneyButtonClicked() const { return moneyButtonClicked_; }

    void setTitle(const std::string& title, const std::string& money);
    void setTitle(const std::string& title, const std::string& money, const std::string& buttonTitle, Block clicked);

    void btnClicked();

protected:
    void didCreate() override;

private:
    bool withButton_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> moneyLabel_;
    std::shared_ptr<ui::Button> bottomButton_;
    Block moneyButtonClicked_;
};

}  // namespace wallet
