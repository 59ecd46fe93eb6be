/*
 * Builds and configures the row used by the wallet's lists. registerLayout describes the cell's
 * views and constraints to the shared layout registry. awakeFromNib records the layout's starting
 * left distance and visibility in layout_ and wires the button. Each set* configuration first
 * calls prepareRow to restore that recorded state, then sets its own icon, texts and right-hand
 * control. The static builders make the attributed texts the rows show. The button only forwards
 * to the block that setCellWithProduct stores, and prepareRow clears that block, so a reused row
 * cannot run an earlier product's purchase.
 */
#include "wallet/QVQMoneyTableViewCell.h"

#include <utility>

#include "api/ServerAddress.h"
#include "foundation/Format.h"
#include "shell/BaseViewController.h"
#include "shell/ColorHex.h"
#include "shell/ImageViewAvatar.h"
#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Layer.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"
#include "wallet/RechargeProducts.h"

namespace wallet {

namespace {

using ui::LayoutConstraintMaker;

constexpr double kQMoneyMargin = 15;
constexpr double kQMoneyIconSide = 30;
constexpr double kButtonWidth = 76;
constexpr double kQMoneyButtonHeight = 30;
constexpr double kButtonCornerRadius = 4;
constexpr double kGiftCornerRadius = 10;
constexpr double kValueFontSize = 15;
constexpr double kBonusFontSize = 13;
constexpr const char* kQMoneyTextColor = "333333";
constexpr const char* kDateColor = "999999";

// Always sets the colour, but sets a font only when a size is given. Without a size the range
// keeps whatever font it already had.
ui::TextAttributes colour(const ui::Color& c, std::optional<double> size = std::nullopt) {
    ui::TextAttributes attributes;
    attributes.color = c;
    if (size) attributes.font = ui::Font::systemFont(*size);
    return attributes;
}

}  // namespace

// --- the attributed texts -----------------------------------------------------------------------

ui::AttributedString QVQMoneyTableViewCell::getQMoney(const std::string& value) {
    // The 15 pt font goes over the whole range first, and the two later passes add only colours,
    // so both parts keep that size. For example, value "12.00" gives "12.00Q码", 7 UTF-16 units:
    // the last two turn black and the first five take the theme colour.
    ui::AttributedString text(value + kQMoneyUnit);
    ui::TextAttributes font;
    font.font = ui::Font::systemFont(kValueFontSize);
    text.addAttributes(font, {0, text.length()});
    text.addAttributesToFirstOccurrence(kQMoneyUnit, colour(ui::Color::black()));
    text.addAttributesToFirstOccurrence(value, colour(shell::BaseViewController::themeColor()));
    return text;
}

// No font is set over the whole text, so the two blanks between the parts keep the label's own
// font. Only the value and the bonus get explicit sizes and colours.
ui::AttributedString QVQMoneyTableViewCell::getQMoney(const std::string& value, const std::string& fringeQMoney) {
    ui::AttributedString text(value + "  " + fringeQMoney);
    text.addAttributesToFirstOccurrence(value, colour(ui::Color::black(), kValueFontSize));
    text.addAttributesToFirstOccurrence(fringeQMoney, colour(shell::BaseViewController::themeColor(), kBonusFontSize));
    return text;
}

ui::AttributedString QVQMoneyTableViewCell::getDrawMoney(const std::string& amount) {
    // The coloured range is searched as the sign plus the amount, so amount "50" colours "￥50"
    // after the withdraw prefix. This is the fullwidth yen sign, a different character from the
    // "¥" the product button uses.
    const std::string money = "￥" + amount;
    ui::AttributedString text(kWithdrawText + money);
    text.addAttributesToFirstOccurrence(money, colour(shell::BaseViewController::themeColor()));
    return text;
}

// --- the layout ---------------------------------------------------------------------------------

QVQMoneyTableViewCell::QVQMoneyTableViewCell(Style style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

void QVQMoneyTableViewCell::registerLayout() {
    // The table registers this name with the cell's reuse identifier, and the registry runs this
    // builder to make each cell. The views are attached as named outlets, which is how the
    // header's outlet accessors find them.
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto cell = b.topLevel(foundation::Object::create<QVQMoneyTableViewCell>(Style::Default, getCellReuseIdentifier()));
        cell->setFrame({0, 0, ui::TableViewCell::kDefaultWidth, kHeight});
        auto icon = ui::ImageView::make();
        icon->setContentMode(ui::View::ContentMode::ScaleAspectFit);
        auto left = ui::Label::make();
        left->setFont(ui::Font::systemFont(kValueFontSize));
        left->setTextColor(shell::ColorHex::hexStringToColor(kQMoneyTextColor));
        auto right = ui::Label::make();
        right->setFont(ui::Font::systemFont(12));
        right->setTextColor(shell::ColorHex::hexStringToColor(kDateColor));
        right->setTextAlignment(ui::TextAlignment::Right);
        auto button = ui::Button::make(ui::Button::Type::Custom);
        button->titleLabel()->setFont(ui::Font::systemFont(14));
        button->setTitleColor(shell::BaseViewController::themeColor(), ui::ControlState::Normal);
        // Hidden here so that awakeFromNib records hidden as the layout state prepareRow restores.
        // As a result only product rows show the button.
        button->setHidden(true);
        b.outletSubviews(cell, *cell->contentView(), {{"iconImageView", icon},
                                                      {"leftLabel", left},
                                                      {"rightLabel", right},
                                                      {"rightButton", button}});
        LayoutConstraintMaker::make(icon, [](LayoutConstraintMaker& make) {
            make.left().equalTo(kQMoneyMargin);
            make.centerY().equalToSuperview();
            make.size().equalTo(kQMoneyIconSide);
        });
        // Kept so the configurations can move the left label. It starts at kWithdrawLeft (15), and
        // product rows move it to 65 and record rows to 55, which clears the icon that ends at 15
        // + 30 = 45.
        std::shared_ptr<ui::LayoutConstraint> leftDistance;
        LayoutConstraintMaker::make(left, [&](LayoutConstraintMaker& make) {
            leftDistance = make.left().equalTo(kWithdrawLeft).constraint();
            make.centerY().equalToSuperview();
        });
        // Registered as an outlet so leftDistance() finds it. Without it, every setConstant call
        // in this file would be skipped by its null check.
        b.outlet(cell, "leftDistance", leftDistance);
        LayoutConstraintMaker::make(right, [](LayoutConstraintMaker& make) {
            make.right().equalTo(-kQMoneyMargin);
            make.centerY().equalToSuperview();
        });
        LayoutConstraintMaker::make(button, [](LayoutConstraintMaker& make) {
            make.right().equalTo(-kQMoneyMargin);
            make.centerY().equalToSuperview();
            make.width().equalTo(kButtonWidth);
            make.height().equalTo(kQMoneyButtonHeight);
        });
    });
}

void QVQMoneyTableViewCell::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

void QVQMoneyTableViewCell::awakeFromNib() {
    // Runs before any row configures the cell, so it captures the built layout's values. An outlet
    // that is missing leaves the LayoutState default in place: distance 0, right label shown,
    // button hidden.
    if (auto distance = leftDistance()) layout_.leftDistance = distance->constant();
    if (auto label = rightLabel()) layout_.rightLabelHidden = label->isHidden();
    if (auto button = rightButton()) {
        layout_.rightButtonHidden = button->isHidden();
        // The press only forwards to rechargeAction_, which is empty outside product rows.
        button->addTarget(sharedSelf<QVQMoneyTableViewCell>(), &QVQMoneyTableViewCell::rechargeButtonClikced,
                          ui::ControlEvent::TouchUpInside);
    }
}

const std::shared_ptr<ui::Label>& QVQMoneyTableViewCell::centerLabel() {
    // Made lazily, since only spending rows use a centre text. Once made it stays in the content
    // view, and prepareRow empties it for rows of other kinds.
    if (!centerLabel_) {
        centerLabel_ = ui::Label::make();
        centerLabel_->setFont(ui::Font::systemFont(kValueFontSize));
        centerLabel_->setTextAlignment(ui::TextAlignment::Center);
        centerLabel_->setAccessibilityIdentifier("centerLabel");
        contentView()->addSubview(centerLabel_);
        LayoutConstraintMaker::make(centerLabel_, [](LayoutConstraintMaker& make) { make.center().equalToSuperview(); });
    }
    return centerLabel_;
}

void QVQMoneyTableViewCell::setText(const std::shared_ptr<ui::Label>& label, const std::string& text) {
    if (!label) return;
    // Clearing the attributed text first drops the colours and fonts of an earlier attributed
    // string. A plain text shown after it then takes the label's own font and colour.
    label->setAttributedText(std::nullopt);
    label->setText(text);
}

void QVQMoneyTableViewCell::setText(const std::shared_ptr<ui::Label>& label, const ui::AttributedString& text) {
    if (label) label->setAttributedText(text);
}

void QVQMoneyTableViewCell::prepareRow() {
    // Resets the properties the configurations change: the constraint constant, the icon image and
    // border, all texts, the right label's and button's visibility and styling, the stored models
    // and the purchase block. Anything a new configuration sets has to be reset here too, or
    // reused cells keep it.
    if (auto distance = leftDistance()) distance->setConstant(layout_.leftDistance);
    if (auto icon = iconImageView()) {
        // setConsume loads gift images through this same avatar helper, so clearing through it
        // keeps the image from carrying over to the next row.
        shell::ImageViewAvatar::clear(icon);
        icon->setHidden(false);
        icon->layer()->setBorderWidth(0);
    }
    setText(leftLabel(), "");
    if (centerLabel_) setText(centerLabel_, "");
    if (auto label = rightLabel()) {
        setText(label, "");
        label->setHidden(layout_.rightLabelHidden);
    }
    if (auto button = rightButton()) {
        button->setTitle(std::nullopt, ui::ControlState::Normal);
        button->setHidden(layout_.rightButtonHidden);
        button->layer()->setCornerRadius(0);
        button->layer()->setBorderWidth(0);
        button->setClipsToBounds(false);
    }
    record_.reset();
    consume_.reset();
    rechargeAction_ = nullptr;
}

// --- the rows -----------------------------------------------------------------------------------

void QVQMoneyTableViewCell::setCellWithProduct(const store::Product& product, Block buyAction) {
    // prepareRow must run first because it empties rechargeAction_. Storing the block before it
    // would lose the block.
    prepareRow();
    rechargeAction_ = std::move(buyAction);
    if (auto distance = leftDistance()) distance->setConstant(kProductLeft);
    if (auto icon = iconImageView()) icon->setImage(ui::Image::named(kProductIcon));
    const std::string price = RechargeProducts::priceText(product);
    // When a bonus text exists for this product identifier, the two-part getQMoney styles price
    // and bonus. Otherwise the price is set as plain text in the label's own font and colour.
    if (const auto bonus = RechargeProducts::bonusText(product.productIdentifier)) {
        setText(leftLabel(), getQMoney(price, *bonus));
    } else {
        setText(leftLabel(), price);
    }
    if (auto button = rightButton()) {
        button->setHidden(false);
        button->setTitle("¥" + price, ui::ControlState::Normal);
        // The 4 pt corners, together with clipping, keep the button's background inside the 1 pt
        // theme-coloured outline.
        button->layer()->setCornerRadius(kButtonCornerRadius);
        button->setClipsToBounds(true);
        button->layer()->setBorderWidth(1);
        button->layer()->setBorderColor(shell::BaseViewController::themeColor());
    }
    // The right label sits at the same right edge as the button, so product rows hide it.
    if (auto label = rightLabel()) label->setHidden(true);
}

void QVQMoneyTableViewCell::setRecord(const RechargeRecord& record) {
    prepareRow();
    record_ = record;
    if (auto distance = leftDistance()) distance->setConstant(kRecordLeft);
    if (auto icon = iconImageView()) icon->setImage(ui::Image::named(kRecordIcon));
    // The amount is formatted with two decimals, so 12.5 shows as "12.50" followed by the unit. A
    // missing date shows an empty right label.
    setText(leftLabel(), getQMoney(foundation::Format::format("%.2f", record.amount)));
    setText(rightLabel(), record.date.value_or(""));
}

void QVQMoneyTableViewCell::setConsume(const ConsumeRecord& consume) {
    prepareRow();
    consume_ = consume;
    // Only type 0 sets the distance and an icon. Types 1, 2 and any other value leave the icon
    // shown without an image and the left label at the layout's 15 pt.
    switch (consume.typeId) {
        case 0: {
            if (auto distance = leftDistance()) distance->setConstant(kRecordLeft);
            if (auto icon = iconImageView()) {
                icon->layer()->setCornerRadius(kGiftCornerRadius);
                icon->setClipsToBounds(true);
                icon->layer()->setBorderWidth(1);
                icon->layer()->setBorderColor(shell::BaseViewController::themeColor());
                // The gift image is fetched over http from the server host, with giftUrl appended
                // as the path. A missing giftUrl leaves only the host.
                shell::ImageViewAvatar::setHeader(icon, "http://" + api::kServerHost() + consume.giftUrl.value_or(""));
            }
            // A missing count still shows the "X " prefix.
            setText(leftLabel(), "X " + consume.giftCount.value_or(""));
            break;
        }
        case 1: setText(leftLabel(), kTicketText); break;
        case 2: setText(leftLabel(), kRewardText); break;
        default: break;
    }
    // Every spending row fills the centre label, and this call creates it on the first such row.
    // For example, amt 3 shows "3.00" followed by the unit.
    setText(centerLabel(), getQMoney(foundation::Format::format("%.2f", consume.amt)));
    setText(rightLabel(), consume.dateStr.value_or(""));
}

void QVQMoneyTableViewCell::setCellWithDrawRecord(const WithDrawRecord& record) {
    // A withdrawal row stores no model and sets no icon image. Its distance is the layout default
    // anyway.
    prepareRow();
    if (auto distance = leftDistance()) distance->setConstant(kWithdrawLeft);
    setText(leftLabel(), getDrawMoney(record.amount.value_or("")));
    setText(rightLabel(), record.date.value_or(""));
}

void QVQMoneyTableViewCell::rechargeButtonClikced() {
    // Copies the block before calling it, so the running function stays alive even if the call
    // reconfigures this cell and replaces rechargeAction_. An empty block is skipped.
    if (auto block = rechargeAction_) block();
}

}  // namespace wallet
