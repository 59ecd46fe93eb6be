/*
 * Builds and configures the single bank-card row. A registered interface layout creates the cell
 * with a card-shaped background button, a round icon and three labels as named outlets. The cell
 * then switches between showing a bound card and an add-card prompt. ensureLayout must run before
 * a table dequeues the cell, so that the registry can build it. awakeFromNib styles the background
 * and hides the card views; configCardInfo and configAsAddCard then pick the visible set through
 * showCardViews, and makeAddViews creates the add views the first time the add row is needed.
 */
#include "wallet/MyBankCardTableViewCell.h"

#include <utility>

#include "shell/AppImageLoader.h"
#include "shell/ColorHex.h"
#include "shell/ToolMethod.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Layer.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"
#include "webimage/WebImageLoader.h"
#include "widgets/ProfileLayout.h"

namespace wallet {

namespace {

using ui::LayoutAttribute;
using ui::LayoutConstraintMaker;

// The background sits 15 pt in from the content view's sides and 10 pt from its top and bottom, so
// in the 135-pt row it is 135 - 2 × 10 = 115 pt tall.
constexpr double kBackgroundInsetX = 15;
constexpr double kBackgroundInsetY = 10;
constexpr double kPadding = 15;
// A 40-pt side with a corner radius of half that, 20 pt, clips the icon to a circle.
constexpr double kIconSide = 40;
constexpr double kAddIconSide = 40;

// White with an optional alpha; the type label uses 0.8 so it reads as secondary to the name and
// number.
ui::Color whiteText(double alpha = 1) { return ui::Color::white(1, alpha); }

}  // namespace

MyBankCardTableViewCell::MyBankCardTableViewCell(Style style, std::string reuseIdentifier)
    : ui::SwipeActionCell(style, std::move(reuseIdentifier)) {}

// Registering only when the name is absent lets every screen that shows this cell call it before
// loading, without repeating the registration.
void MyBankCardTableViewCell::ensureLayout() {
    if (!ui::LayoutRegistry::shared().contains(kLayoutName)) registerLayout();
}

void MyBankCardTableViewCell::registerLayout() {
    // The closure is stored under kLayoutName; it builds the cell and wires its outlets when the
    // registry uses the layout.
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto cell = b.topLevel(foundation::Object::create<MyBankCardTableViewCell>(Style::Default, kReuseIdentifier));
        cell->setFrame({0, 0, ui::TableViewCell::kDefaultWidth, kHeight});
        cell->setAccessibilityIdentifier("bankCardCell");
        // The cell's own outlets (a table loads the layout without an owner).
        auto content = cell->contentView();

        auto background = ui::Button::make(ui::Button::Type::Custom);
        // Each view becomes a named outlet of the cell inside its content view, which is how
        // btnBg(), imgIcon() and the label accessors find it later.
        b.outletSubviews(cell, *content, {{"btnBg", background}});
        LayoutConstraintMaker::make(background, [](LayoutConstraintMaker& make) {
            make.horizontalEdges().equalToSuperview().inset(kBackgroundInsetX);
            make.verticalEdges().equalToSuperview().inset(kBackgroundInsetY);
        });

        auto icon = ui::ImageView::make();
        icon->setContentMode(ui::View::ContentMode::ScaleAspectFit);
        icon->setBackgroundColor(ui::Color::white());
        icon->layer()->setCornerRadius(kIconSide / 2);
        icon->setClipsToBounds(true);
        b.outletSubviews(cell, *content, {{"imgIcon", icon}});
        LayoutConstraintMaker::make(icon, [&](LayoutConstraintMaker& make) {
            // The icon sits 15 pt inside the background's top-left corner, so it moves with the
            // background's insets.
            make.left().equalTo(background, LayoutAttribute::Left).offset(kPadding);
            make.top().equalTo(background, LayoutAttribute::Top).offset(kPadding);
            make.size().equalTo(kIconSide);
        });

        auto name = profile::ProfileLayout::label("", ui::Font::boldSystemFont(16), whiteText(),
                                                  ui::TextAlignment::Left);
        b.outletSubviews(cell, *content, {{"lblName", name}});
        LayoutConstraintMaker::make(name, [&](LayoutConstraintMaker& make) {
            // The name starts 10 pt right of the icon, stops 15 pt before the background's right
            // edge and shares the icon's top line.
            make.left().equalTo(icon, LayoutAttribute::Right).offset(10);
            make.right().equalTo(background, LayoutAttribute::Right).offset(-kPadding);
            make.top().equalTo(background, LayoutAttribute::Top).offset(kPadding);
            make.height().equalTo(20);
        });

        auto type = profile::ProfileLayout::label("", ui::Font::systemFont(12), whiteText(0.8),
                                                  ui::TextAlignment::Left);
        b.outletSubviews(cell, *content, {{"lblType", type}});
        LayoutConstraintMaker::make(type, [&](LayoutConstraintMaker& make) {
            make.left().equalTo(name, LayoutAttribute::Left);
            make.right().equalTo(name, LayoutAttribute::Right);
            // The type label sits 4 pt under the name and shares its left and right edges, so both
            // wrap at the same width.
            make.below(name, 4);
            make.height().equalTo(16);
        });

        auto number = profile::ProfileLayout::label("", ui::Font::systemFont(20), whiteText(),
                                                    ui::TextAlignment::Left);
        b.outletSubviews(cell, *content, {{"lblCardNo", number}});
        LayoutConstraintMaker::make(number, [&](LayoutConstraintMaker& make) {
            make.left().equalTo(name, LayoutAttribute::Left);
            make.right().equalTo(background, LayoutAttribute::Right).offset(-kPadding);
            // The number is anchored to the background's bottom rather than the labels above it;
            // in a 115-pt background its bottom is at 95 pt and its top at 69 pt, below the type
            // label's bottom at 15 + 20 + 4 + 16 = 55 pt.
            make.bottom().equalTo(background, LayoutAttribute::Bottom).offset(-20);
            make.height().equalTo(26);
        });
    });
}

void MyBankCardTableViewCell::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

// Each outlet is looked up and skipped if missing, so a layout without the background only loses
// its styling.
void MyBankCardTableViewCell::awakeFromNib() {
    setSelectionStyle(SelectionStyle::None);
    if (auto background = btnBg()) {
        background->layer()->setCornerRadius(kCornerRadius);
        background->setClipsToBounds(true);
        // The row takes the tap: the add row opens the form.
        background->setUserInteractionEnabled(false);
    }
    // The cell starts with the card views hidden; the add views do not exist yet, so nothing shows
    // until one of the configure calls runs.
    showCardViews(false);
}

// Card views and add views are toggled in opposite directions, so they are never shown together;
// add views that are still null are skipped.
void MyBankCardTableViewCell::showCardViews(bool show) {
    if (auto view = imgIcon()) view->setHidden(!show);
    if (auto view = lblCardNo()) view->setHidden(!show);
    if (auto view = lblType()) view->setHidden(!show);
    if (auto view = lblName()) view->setHidden(!show);
    if (lblAddNotice_) lblAddNotice_->setHidden(show);
    if (imgAddIcon_) imgAddIcon_->setHidden(show);
}

void MyBankCardTableViewCell::configCardInfo(const MyBankCardInfoModel& card) {
    showCardViews(true);
    if (auto icon = imgIcon()) shell::AppImageLoader::shared()->setImage(icon, card.bankIconUrl.value_or(""));
    // Masked as the withdrawal masks it: the full number is never on screen.
    if (auto label = lblCardNo()) label->setText(shell::ToolMethod::turnBankCardId(card.card.value_or("")));
    if (auto label = lblType()) label->setText(kCardType);
    // A missing card number or bank name becomes an empty string, so a reused cell's old text is
    // overwritten instead of kept.
    if (auto label = lblName()) label->setText(card.bankName.value_or(""));
    if (auto background = btnBg()) background->setBackgroundColor(shell::ColorHex::hexStringToColor(kCardColor));
}

void MyBankCardTableViewCell::configAsAddCard() {
    auto background = btnBg();
    // Without a background outlet, both the colour and the add views (makeAddViews returns early)
    // are skipped, and only the card views end up hidden.
    if (background) background->setBackgroundColor(shell::ColorHex::hexStringToColor(kAddColor));
    // A card's icon still loading must not land on the add row.
    if (auto icon = imgIcon()) {
        shell::AppImageLoader::shared()->cancelLoad(icon.get());
        icon->setImage(nullptr);
    }
    // The add views are made before showCardViews runs, so the same call can make them visible; on
    // later calls makeAddViews returns at once.
    makeAddViews();
    showCardViews(false);
}

void MyBankCardTableViewCell::makeAddViews() {
    auto background = btnBg();
    // Both add views are created together, so lblAddNotice_ alone shows whether they exist;
    // without the background there is nothing to anchor them to.
    if (lblAddNotice_ || !background) return;
    lblAddNotice_ = ui::Label::make();
    lblAddNotice_->setAccessibilityIdentifier("lblAddNotice");
    lblAddNotice_->setText(kAddNotice);
    lblAddNotice_->setFont(ui::Font::systemFont(kAddNoticeFontSize));
    lblAddNotice_->setTextColor(ui::Color::white());
    lblAddNotice_->setTextAlignment(ui::TextAlignment::Center);
    // Added to the content view but constrained to the background's edges and centre, so they
    // follow the background's insets.
    contentView()->addSubview(lblAddNotice_);
    LayoutConstraintMaker::make(lblAddNotice_, [&](LayoutConstraintMaker& make) {
        make.left().equalTo(background, LayoutAttribute::Left);
        make.right().equalTo(background, LayoutAttribute::Right);
        make.bottom().equalTo(background, LayoutAttribute::Bottom).offset(-kAddNoticeBottom);
        make.height().equalTo(16);
    });

    imgAddIcon_ = ui::ImageView::make();
    imgAddIcon_->setAccessibilityIdentifier("imgAddIcon");
    imgAddIcon_->setContentMode(ui::View::ContentMode::ScaleAspectFit);
    imgAddIcon_->setImage(ui::Image::named(kAddIcon));
    contentView()->addSubview(imgAddIcon_);
    LayoutConstraintMaker::make(imgAddIcon_, [&](LayoutConstraintMaker& make) {
        // In the 115-pt background the 40-pt icon spans 37.5 to 77.5 pt from the top, and the
        // notice spans 77 to 93 pt.
        make.centerX().equalTo(background, LayoutAttribute::CenterX);
        make.centerY().equalTo(background, LayoutAttribute::CenterY);
        make.size().equalTo(kAddIconSide);
    });
}

}  // namespace wallet
