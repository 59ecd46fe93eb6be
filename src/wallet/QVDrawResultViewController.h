#pragma once

// QVDrawResultViewController ("提现申请"): the confirmation of a withdrawal the server accepted,
// made with the amount as the user typed it. No back button and no swipe-back (behind it lies
// the withdrawal form it closes). "提现金额：<amount>元" with the amount's first occurrence in
// the 15-pt theme colour; the button counts down 5 s ("确定(4s)" ... "确定(1s)", "确定" at 0)
// and, about 6 s after the start, pops to the root screen, as its tap does at once.
//
// Loading it sets the application-wide back-button title offset (0, -60) of bar button items
// (ui::Appearance), which moves back-button titles out of sight on bars built afterwards.
//
// The count-down stops when the screen leaves its navigation stack, and a pop only ever
// happens while this screen is the top of its stack: a late tick never pops from elsewhere.
//
// The layout "QVDrawResultViewController" (outlets resultImageView, drawMoneyLabel,
// countDownButton, each also its view's accessibility id). Main thread only.

#include <memory>
#include <string>

#include "shell/CountDownButton.h"
#include "shell/LayoutScreen.h"
#include "ui/AttributedString.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace wallet {

class QVDrawResultViewController : public shell::LayoutScreen<QVDrawResultViewController> {
    QV_VIEW_CLASS(QVDrawResultViewController, shell::BaseViewController)

public:
    static constexpr const char* kClassName = "QVDrawResultViewController";
    static constexpr const char* kLayoutName = "QVDrawResultViewController";
    static constexpr const char* kTitle = "提现申请";
    static constexpr const char* kDoneTitle = "确定";
    static constexpr const char* kResultImage = "withdraw-result";
    static constexpr long kCountDownSeconds = 5;
    static constexpr double kBackTitleOffset = -60;
    static constexpr double kButtonCornerRadius = 4;
    static constexpr double kMoneyFontSize = 15;

    static std::shared_ptr<QVDrawResultViewController> initWithMoney(std::string money) {
        return foundation::Object::create<QVDrawResultViewController>(std::move(money));
    }
    static void registerLayout();
    // "提现金额：<money>元", the money's first occurrence styled (an empty one is not).
    static ui::AttributedString moneyText(const std::string& money);
    // The button's title with `secondsLeft` left: "确定(<n>s)", "确定" at 0.
    static std::string countTitle(long secondsLeft);

    explicit QVDrawResultViewController(std::string money);

    std::string className() const override { return kClassName; }
    const std::string& money() const { return money_; }

    std::shared_ptr<ui::ImageView> resultImageView() const { return outlet<ui::ImageView>("resultImageView"); }
    std::shared_ptr<ui::Label> drawMoneyLabel() const { return outlet<ui::Label>("drawMoneyLabel"); }
    std::shared_ptr<widgets::CountDownButton> countDownButton() const {
        return outlet<widgets::CountDownButton>("countDownButton");
    }

    void configureCountButton();
    // The button: back to the root screen.
    void sureButtonClikced();

    void viewDidLoad() override;
    void initUIView() override;
    void cleanSelf() override;

protected:
    void teardown() override;

private:
    void countDownEnded();
    void popToRoot();

    std::string money_;
    // The screen has left its stack: the count-down's end pops nothing.
    bool left_ = false;
    bool popAsked_ = false;
};

}  // namespace wallet
