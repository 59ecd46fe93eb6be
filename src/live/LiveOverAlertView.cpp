/*
 * Builds the end-of-live card from a registered layout and places its title, count label and two
 * buttons in one centred column. liveOverViewWithFrame registers the layout if it is missing,
 * loads a card through the xib loader, then sets both callbacks and the count text. The layout
 * wires each button's touch-up to an action name that the constructor defines, and each action
 * runs its callback. layoutSubviews positions the column from the card's current bounds, so the
 * frame the owner sets decides where everything lands.
 */
#include "live/LiveOverAlertView.h"

#include "shell/ViewFrameChange.h"
#include "ui/Color.h"
#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/LayoutRegistry.h"

namespace live {

namespace {

constexpr const char* kTitleLabel = "titleLabel";
constexpr double kTitleHeight = 30;
constexpr double kCountHeight = 24;
// From the top of the card's middle block: title, count, then the two buttons.
constexpr double kCountTop = 44;
constexpr double kFollowTop = 110;
constexpr double kBackTop = 166;
// The column's height from the title's top to the back button's bottom: 166 + 40 = 206.
constexpr double kBlockHeight = kBackTop + LiveOverAlertView::kButtonHeight;

std::shared_ptr<ui::Button> cardButton(const char* title) {
    auto button = ui::Button::make(ui::Button::Type::Custom);
    button->setTitle(std::string(title));
    button->setTitleColor(ui::Color::white());
    button->titleLabel()->setFont(ui::Font::systemFont(16));
    return button;
}

}  // namespace

std::shared_ptr<LiveOverAlertView> LiveOverAlertView::liveOverViewWithFrame(const ui::Rect& /*frame*/,
                                                                            Block attentBlock, Block backBlock,
                                                                            const std::string& roomCnt) {
    // Registration runs only while the registry lacks the name, so the builder is added once
    // however many cards are made.
    if (!ui::LayoutRegistry::shared().contains(kLayoutName)) registerLayout();
    auto card = shell::ViewFrameChange::viewFromXib<LiveOverAlertView>();
    // A failed load returns null before either callback or the text is set.
    if (!card) return nullptr;
    card->setAttentBlock(std::move(attentBlock));
    card->setBackBlock(std::move(backBlock));
    // The count gets plain text here; a caller may replace it with styled text afterwards.
    if (auto label = card->seeCountLabel()) label->setText(roomCnt);
    return card;
}

void LiveOverAlertView::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto card = b.topLevel(foundation::Object::create<LiveOverAlertView>());
        card->setBackgroundColor(ui::Color::rgb(0x1c / 255.0, 0x1c / 255.0, 0x22 / 255.0, 0.94));

        auto title = b.add(ui::Label::make());
        title->setText(std::string(kTitleText));
        title->setTextColor(ui::Color::white());
        title->setFont(ui::Font::boldSystemFont(22));
        title->setTextAlignment(ui::TextAlignment::Center);
        card->addSubview(title);

        auto count = b.add(ui::Label::make());
        count->setTextColor(ui::Color::white());
        count->setFont(ui::Font::systemFont(15));
        count->setTextAlignment(ui::TextAlignment::Center);
        card->addSubview(count);

        auto follow = b.add(cardButton(kFollowTitle));
        card->addSubview(follow);
        auto back = b.add(cardButton(kBackTitle));
        card->addSubview(back);

        // The title's outlet is reached through kTitleLabel in layoutSubviews; the other three
        // outlet names are the ones the header's accessors look up.
        b.outlet(card, kTitleLabel, title);
        b.outlet(card, "seeCountLabel", count);
        b.namedOutlet(card, "attentHostButton", follow);
        b.namedOutlet(card, "backButton", back);
        // These action names must match the ones defineAction registers in the constructor, or a
        // tap reaches nothing.
        b.action(follow, ui::ControlEvent::TouchUpInside, card, "attentButtonAction");
        b.action(back, ui::ControlEvent::TouchUpInside, card, "backButtonAction");
    });
}

LiveOverAlertView::LiveOverAlertView(const ui::Rect& frame) : ui::View(frame) {
    // The closures capture this and are stored on the card itself.
    defineAction("attentButtonAction", [this](ui::Control&) { attentButtonAction(); });
    defineAction("backButtonAction", [this](ui::Control&) { backButtonAction(); });
}

void LiveOverAlertView::attentButtonAction() {
    if (attentBlock_) attentBlock_();
}

void LiveOverAlertView::backButtonAction() {
    if (backBlock_) backBlock_();
}

void LiveOverAlertView::layoutSubviews() {
    const ui::Rect b = bounds();
    // The block sits a little above the middle of the card.
    const double top = b.size.height / 2 - kBlockHeight / 2 - 40;
    // Example: a width of 375 gives (375 - 160) / 2 = 107.5, centring both buttons.
    const double buttonX = (b.size.width - kButtonWidth) / 2;
    if (auto title = outlet<ui::Label>(kTitleLabel)) title->setFrame({0, top, b.size.width, kTitleHeight});
    if (auto count = seeCountLabel()) count->setFrame({0, top + kCountTop, b.size.width, kCountHeight});
    if (auto follow = attentHostButton()) follow->setFrame({buttonX, top + kFollowTop, kButtonWidth, kButtonHeight});
    if (auto back = backButton()) back->setFrame({buttonX, top + kBackTop, kButtonWidth, kButtonHeight});
}

}  // namespace live
