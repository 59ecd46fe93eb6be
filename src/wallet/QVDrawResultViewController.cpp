/*
 * Shows the confirmation screen after a withdrawal: a picture, a fixed notice, the amount and a
 * count-down button. The constructor maps the action name "sureButtonClikced:" to a method, and
 * registerLayout binds the button to that name. initUIView then fills the named outlets and starts
 * the button's count-down. When the count ends, countDownEnded posts a single popToRoot for a
 * later turn of the main run loop, while a tap calls popToRoot at once. cleanSelf and teardown set
 * left_, and popToRoot checks it together with the top of the stack before it moves.
 */
#include "wallet/QVDrawResultViewController.h"

#include <utility>

#include "foundation/Format.h"
#include "foundation/RunLoop.h"
#include "shell/ColorHex.h"
#include "ui/Appearance.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Layer.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "widgets/ProfileLayout.h"

namespace wallet {

namespace {

using profile::ProfileLayout;
using ui::LayoutConstraintMaker;

constexpr double kResultMargin = 15;
constexpr double kImageSide = 80;
constexpr double kResultButtonHeight = 44;

}  // namespace

QVDrawResultViewController::QVDrawResultViewController(std::string money) : money_(std::move(money)) {
    // The string must match the action name bound to the button in registerLayout; if either side
    // is renamed, taps reach nothing.
    defineAction("sureButtonClikced:", [this](ui::Control&) { sureButtonClikced(); });
}

// Example: money "12.50" gives "提现金额：12.50元" with only "12.50" in the 15-pt theme colour. The rest
// keeps the label's own 14-pt gray.
ui::AttributedString QVDrawResultViewController::moneyText(const std::string& money) {
    ui::AttributedString text(foundation::Format::format("提现金额：%@元", money));
    ui::TextAttributes style;
    style.font = ui::Font::systemFont(kMoneyFontSize);
    style.color = shell::BaseViewController::themeColor();
    text.addAttributesToFirstOccurrence(money, style);
    return text;
}

// Example: 5 gives "确定(5s)"; 0 or any negative count gives kDoneTitle.
std::string QVDrawResultViewController::countTitle(long secondsLeft) {
    return secondsLeft > 0 ? foundation::Format::format("确定(%zds)", secondsLeft) : std::string(kDoneTitle);
}

void QVDrawResultViewController::registerLayout() {
    // The builder closure is stored under kLayoutName and runs later, so it captures nothing and
    // uses only constants and static helpers.
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto root = b.topLevel(ui::View::make(ui::Screen::main().bounds()));
        root->setBackgroundColor(ui::Color::white());
        auto image = ui::ImageView::make();
        image->setContentMode(ui::View::ContentMode::ScaleAspectFit);
        root->addSubview(image);
        // The outlet names must match the strings the header's accessors look up; with a mismatch
        // those accessors return null.
        b.namedOutlet("resultImageView", image);
        LayoutConstraintMaker::make(image, [](LayoutConstraintMaker& make) {
            make.top().equalTo(50);
            make.centerX().equalToSuperview();
            make.size().equalTo(kImageSide);
        });
        auto notice = ProfileLayout::label("提现申请已提交，请等待处理", ui::Font::systemFont(17),
                                           shell::ColorHex::hexStringToColor("2b2b2b"));
        root->addSubview(notice);
        LayoutConstraintMaker::make(notice, [&](LayoutConstraintMaker& make) {
            // A vertical chain from the top. The image sits at 50 with an 80-pt side, the notice
            // 20 below it (top 150), the money label 12 below the 24-pt notice (top 186), and the
            // button 40 below the 20-pt money label (top 246).
            make.below(image, 20);
            make.horizontalEdges().equalToSuperview().inset(kResultMargin);
            make.height().equalTo(24);
        });
        // Left empty here; initUIView sets its text from moneyText.
        auto money = ProfileLayout::label("", ui::Font::systemFont(14), ui::Color::gray());
        root->addSubview(money);
        b.namedOutlet("drawMoneyLabel", money);
        LayoutConstraintMaker::make(money, [&](LayoutConstraintMaker& make) {
            make.below(notice, 12);
            make.horizontalEdges().equalToSuperview().inset(kResultMargin);
            make.height().equalTo(20);
        });
        auto button = widgets::CountDownButton::make();
        // Shows the full count ("确定(5s)") before the count-down has started.
        button->setTitle(countTitle(kCountDownSeconds), ui::ControlState::Normal);
        button->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
        // The title stays white in the disabled state as well, so it stays readable while the
        // button is disabled.
        button->setTitleColor(ui::Color::white(), ui::ControlState::Disabled);
        button->setBackgroundColor(shell::BaseViewController::themeColor());
        button->titleLabel()->setFont(ui::Font::systemFont(16));
        root->addSubview(button);
        b.namedOutlet("countDownButton", button);
        b.action(button, ui::ControlEvent::TouchUpInside, "sureButtonClikced:");
        LayoutConstraintMaker::make(button, [&](LayoutConstraintMaker& make) {
            make.below(money, 40);
            make.horizontalEdges().equalToSuperview().inset(kResultMargin);
            make.height().equalTo(kResultButtonHeight);
        });
    });
}

void QVDrawResultViewController::viewDidLoad() {
    shell::BaseViewController::viewDidLoad();
    // Back-button titles out of sight on every bar from now on (stored for bars built later).
    ui::Appearance::barButtonItem().backButtonTitlePositionAdjustment = {0, kBackTitleOffset};
}

void QVDrawResultViewController::initUIView() {
    navigationItem()->setTitle(kTitle);
    // No way back to the filled-in form: no back button, no swipe-back.
    setBackButton(false);
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarButtonItems({});
    navigationItem()->setRightBarButtonItems({});
    navigationControllerShouldReceiveGestural = false;
    // Each outlet is checked, so a layout without it skips that step instead of touching null.
    if (auto image = resultImageView()) image->setImage(ui::Image::named(kResultImage));
    if (auto label = drawMoneyLabel()) label->setAttributedText(moneyText(money_));
    if (auto button = countDownButton()) {
        button->layer()->setCornerRadius(kButtonCornerRadius);
        button->setClipsToBounds(true);
    }
    // Runs after the button is styled; it returns early if the button outlet is missing.
    configureCountButton();
}

void QVDrawResultViewController::configureCountButton() {
    auto button = countDownButton();
    if (!button) return;
    // Called on each tick for the title; with 3 seconds left the title is "确定(3s)".
    button->countDownChanging([](widgets::CountDownButton&, int64_t secondsLeft) {
        return countTitle(static_cast<long>(secondsLeft));
    });
    // A weak handle, so the closure the button stores does not keep the screen alive. Once the
    // screen is gone, the closure only returns the title.
    auto weak = weakSelf<QVDrawResultViewController>();
    button->countDownFinished([weak](widgets::CountDownButton&, uint64_t) {
        if (auto screen = weak.lock()) screen->countDownEnded();
        return std::string(kDoneTitle);
    });
    button->startCountDownWithSecond(kCountDownSeconds);
}

void QVDrawResultViewController::countDownEnded() {
    // The button asks for its finished title once per state, and a stop on leaving asks too.
    if (left_ || popAsked_) return;
    // Set before posting, so a second finished call (one per button state, or one from a stop)
    // posts nothing.
    popAsked_ = true;
    // Not from inside the button's tick: on the next turn.
    foundation::RunLoop::main().post(weakly(&QVDrawResultViewController::popToRoot));
}

// A tap does not go through popAsked_, but the checks in popToRoot still apply.
void QVDrawResultViewController::sureButtonClikced() { popToRoot(); }

void QVDrawResultViewController::popToRoot() {
    auto nav = navigationController();
    // Nothing happens after leaving, without a navigation controller, or when another screen has
    // been pushed above this one.
    if (left_ || !nav || nav->topViewController().get() != this) return;
    goNextBack();
}

void QVDrawResultViewController::cleanSelf() {
    // left_ is set before the stop, because the stop asks for the finished title; countDownEnded
    // then sees left_ and posts nothing.
    left_ = true;
    if (auto button = countDownButton()) button->stopCountDown();
}

void QVDrawResultViewController::teardown() {
    // The button's timer keeps the button alive until the count-down ends: end it with the screen.
    left_ = true;
    if (auto button = countDownButton()) button->stopCountDown();
    shell::BaseViewController::teardown();
}

}  // namespace wallet
