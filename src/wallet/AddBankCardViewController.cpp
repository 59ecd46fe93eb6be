/*
 * Collects a bank card binding form and sends it. viewDidLoad asks for the bank list that fills
 * the bank wheel; initUIView builds the fields, both pickers with their toolbars, the branch
 * block, the section header and the footer with notice, agreement box and confirm button. The
 * table shows the four form rows and the branch row, each holding one of the fields built here.
 * Pressing confirm snapshots the fields into Entries, firstFailure checks them in a fixed order,
 * requestFor turns them into the request, and binding_ holds off a second send until
 * bindingAnswered or bindingFailed clears it.
 */
#include "wallet/AddBankCardViewController.h"

#include <algorithm>
#include <utility>

#include "api/WebClient.h"
#include "foundation/Text.h"
#include "foundation/Utf16.h"
#include "shell/ColorHex.h"
#include "shell/StringUtil.h"
#include "ui/BarButtonItem.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TextMeasurer.h"
#include "wallet/BindCardSuccessViewController.h"
#include "wallet/FormTableViewCell.h"

namespace wallet {

namespace {

using foundation::Text;
using foundation::Utf16;

// A reuse id of its own keeps the cell that holds branchView_ from being handed out as a form row.
constexpr const char* kBranchCellId = "branchCellId";
constexpr double kDotSide = 15;
// The notice text starts at the same top as the dot, so both line up.
constexpr double kDotTop = 20;
// Space between the dot and the text, at the text's right end, and between the notice and the
// agreement box.
constexpr double kGap = 10;
constexpr double kCheckBoxSide = 15;
constexpr double kConfirmHeight = 44;
constexpr double kConfirmTop = 30;
constexpr double kConfirmCornerRadius = 3;
constexpr double kFieldCornerRadius = 5;
constexpr double kSmallFontSize = 12;
constexpr double kSectionTitleFontSize = 14;

// The grey shared by the section header and both picker toolbars.
ui::Color sectionGrey() { return ui::Color::rgb(247 / 255.0, 247 / 255.0, 247 / 255.0); }

// Widths come from the main screen, not from the view, so they hold before the view is laid out.
double screenWidth() { return ui::Screen::main().bounds().width(); }

bool allDigits(const std::string& text) {
    // Only ASCII digits count; an empty string passes here, so the length check is what rejects an
    // empty number.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Absent and empty count alike as missing.
bool missing(const std::optional<std::string>& value) { return !value || value->empty(); }

std::shared_ptr<ui::BarButtonItem> titled(const std::string& title, const ui::Color& colour,
                                          ui::BarButtonItem::Action action) {
    auto item = ui::BarButtonItem::withTitle(title, ui::BarButtonItem::Style::Plain, std::move(action));
    item->setTintColor(colour);
    return item;
}

}  // namespace

// Both values are set before the screen is returned, so they are in place before any of its view
// is built.
std::shared_ptr<AddBankCardViewController> AddBankCardViewController::make(bool hasSetTransPSW,
                                                                           Block onBankCardStatusChangeBlock) {
    auto screen = foundation::Object::create<AddBankCardViewController>();
    screen->hasSetTransPSW = hasSetTransPSW;
    screen->onBankCardStatusChangeBlock = std::move(onBankCardStatusChangeBlock);
    return screen;
}

// --- the checks -----------------------------------------------------------------------------

std::optional<std::string> AddBankCardViewController::firstFailure(const Entries& entries) {
    // The checks run in a fixed order and only the first failure is reported; the bank comes
    // first.
    if (!entries.bank) return std::string(kNoBank);
    // Two blanks are no name: the name is judged, and sent, without surrounding white space.
    if (Utf16::length(Text::trim(entries.name)) < kMinNameLength) return std::string(kBadName);
    // The identity number is judged by StringUtil's own rule.
    if (!shell::StringUtil::validateIdentity(entries.idNumber)) return std::string(kBadIdentity);
    // Length is counted in UTF-16 units and digits are checked separately, so a number of the
    // right length with a space in it still fails.
    const std::size_t digits = Utf16::length(entries.cardNumber);
    if (digits < kMinCardDigits || digits > kMaxCardDigits || !allDigits(entries.cardNumber)) {
        return std::string(kBadCardNumber);
    }
    // A branch of only blanks counts as none.
    if (Text::trim(entries.branch).empty()) return std::string(kNoBranch);
    // All four parts of the location are set together by onConfirmClicked, so they are missing
    // together until an area is chosen.
    if (missing(entries.provId) || missing(entries.provName) || missing(entries.cityName) || missing(entries.cityId)) {
        return std::string(kNoLocation);
    }
    // The agreement box is checked last, after every field.
    if (!entries.agreed) return std::string(kNotAgreed);
    return std::nullopt;
}

BindingBankCardRequestModel AddBankCardViewController::requestFor(const Entries& entries) {
    BindingBankCardRequestModel request;
    // Trimmed here exactly as firstFailure trimmed it when judging the length.
    request.name = Text::trim(entries.name);
    // Sent as typed: firstFailure has already proved it is digits only.
    request.card = entries.cardNumber;
    // The identity check reads the number without its spaces; that is the number sent.
    request.idNo = shell::StringUtil::removeSpaceAndNewline(entries.idNumber);
    // firstFailure rejects a form without a bank, so this branch always runs for a sent form.
    if (entries.bank) {
        request.bankId = entries.bank->bankId;
        request.bankName = entries.bank->bankName;
    }
    // Trimmed, as firstFailure judged it.
    request.branch = Text::trim(entries.branch);
    // Only a form whose box is on is ever sent.
    request.isAgreeProtocol = entries.agreed;
    request.provId = entries.provId;
    request.provName = entries.provName;
    request.cityId = entries.cityId;
    request.cityName = entries.cityName;
    return request;
}

// A field not yet built gives an empty string, and a missing box counts as not agreed.
AddBankCardViewController::Entries AddBankCardViewController::entries() const {
    Entries out;
    out.bank = selectedBankModel_;
    if (txtName_) out.name = txtName_->text();
    if (txtNumber_) out.idNumber = txtNumber_->text();
    if (txtCardNumber_) out.cardNumber = txtCardNumber_->text();
    if (txtZHInfo_) out.branch = txtZHInfo_->text();
    out.provId = pCode_;
    out.provName = pName_;
    out.cityId = cityCode_;
    out.cityName = cityName_;
    // The box is read at snapshot time, so toggling it later has no effect on a form already
    // checked.
    out.agreed = cbkAgreement_ && cbkAgreement_->isOn();
    return out;
}

// --- building -------------------------------------------------------------------------------

void AddBankCardViewController::viewDidLoad() {
    // The waiting indicator stays up until banksAnswered, reached on success and failure alike.
    shell::BaseViewController::viewDidLoad();
    showWaiting();
    auto weak = weakSelf<AddBankCardViewController>();
    // Registered with the screen; the failure block reports as a refusal with no banks, so both
    // outcomes meet in banksAnswered.
    registerRequest(api::WebClient::sharedClient().getBankList(
        [weak](const api::Task&, const std::vector<BankInfo>& banks, bool accepted,
               const std::optional<std::string>& msg) {
            if (auto screen = weak.lock()) screen->banksAnswered(accepted, banks, msg);
        },
        [weak](const std::optional<std::string>& msg) {
            if (auto screen = weak.lock()) screen->banksAnswered(false, {}, msg);
        }));
}

void AddBankCardViewController::initUIView() {
    navigationItem()->setTitle(kTitle);
    const double width = screenWidth();

    // The bank field's placeholder is the same text as the missing-bank failure.
    txtBank_ = makeField("txtBank", kNoBank, kFieldFontSize, kRowHeight);
    txtName_ = makeField("txtName", "请输入您的真实姓名", kFieldFontSize, kRowHeight);
    txtNumber_ = makeField("txtNumber", "请输入您的第二代身份证号码", kFieldFontSize, kRowHeight);
    txtCardNumber_ = makeField("txtCardNumber", "请输入银行卡卡号(仅支持借记卡)", kFieldFontSize, kRowHeight);
    txtCardNumber_->setKeyboardType(ui::TextInput::KeyboardType::NumberPad);
    onlyNumberTextFieldDelegate_ =
        widgets::QXOnlyNumberTextFieldDelegate::delegateWithIntegerDigits(static_cast<int64_t>(kMaxCardDigits), 0);
    txtCardNumber_->setDelegate(onlyNumberTextFieldDelegate_);
    // Pickers come before the branch block, which uses the area picker and its toolbar as the area
    // field's input views.
    buildPickers();
    buildBranchBlock();

    // The section header built here is the view placed above the form rows.
    topNoticeView_ = ui::View::make({0, 0, width, kSectionHeaderHeight});
    topNoticeView_->setBackgroundColor(sectionGrey());
    auto sectionTitle = ui::Label::make();
    sectionTitle->setText(kSectionTitle);
    sectionTitle->setFont(ui::Font::systemFont(kSectionTitleFontSize));
    sectionTitle->setTextColor(ui::Color::lightGray());
    sectionTitle->setFrame({kMargin, 0, width - 2 * kMargin, kSectionHeaderHeight});
    topNoticeView_->addSubview(sectionTitle);

    // The table exists before buildFooter, which sets its footer view.
    tableView_ = ui::TableView::make(view()->bounds(), ui::TableView::Style::Plain);
    tableView_->setAccessibilityIdentifier("tableView");
    tableView_->registerClass<FormTableViewCell>(FormTableViewCell::kReuseIdentifier);
    auto self = weakSelf<AddBankCardViewController>();
    // The screen is handed over weakly as data source and delegate.
    tableView_->setDataSource(self);
    tableView_->setTableDelegate(self);
    view()->addSubview(tableView_);
    ui::LayoutConstraintMaker::make(tableView_,
                                    [](ui::LayoutConstraintMaker& make) { make.edges().equalToSuperview(); });
    buildFooter();
}

std::shared_ptr<widgets::QXTextField> AddBankCardViewController::makeField(const std::string& id,
                                                                           const std::string& placeholder,
                                                                           double fontSize, double height) {
    // Fields start half the screen wide; the branch fields get their real frames later.
    auto field = widgets::QXTextField::make({0, 0, screenWidth() / 2, height});
    field->setAccessibilityIdentifier(id);
    field->setPlaceholder(placeholder);
    field->setFont(ui::Font::systemFont(fontSize));
    return field;
}

void AddBankCardViewController::buildPickers() {
    const double width = screenWidth();
    auto self = weakSelf<AddBankCardViewController>();
    const ui::Color theme = themeColor();

    bankPickerView_ = ui::PickerView::make({0, 0, width, ui::PickerView::kDefaultHeight});
    bankPickerView_->setAccessibilityIdentifier("bankPickerView");
    bankPickerView_->setBackgroundColor(ui::Color::white());
    bankPickerView_->setDataSource(self);
    bankPickerView_->setDelegate(self);
    bankToolbar_ = ui::Toolbar::make({0, 0, width, ui::Toolbar::kHeight});
    bankToolbar_->setAccessibilityIdentifier("bankToolbar");
    bankToolbar_->setBackgroundColor(sectionGrey());
    // Cancel sits left and choose right, pushed apart by the flexible space.
    bankToolbar_->setItems({titled(kCancelTitle, theme,
                                   [self](ui::BarButtonItem&) {
                                       if (auto screen = self.lock()) screen->cancelBank();
                                   }),
                            ui::BarButtonItem::withSystemItem(ui::BarButtonItem::SystemItem::FlexibleSpace),
                            titled(kChooseTitle, theme, [self](ui::BarButtonItem&) {
                                if (auto screen = self.lock()) screen->chooseBank();
                            })});
    // The wheel and its toolbar replace the keyboard when the bank field is tapped.
    txtBank_->setInputView(bankPickerView_);
    txtBank_->setInputAccessoryView(bankToolbar_);
    // With the screen as delegate, textFieldShouldChangeCharacters blocks typing in this field.
    txtBank_->setDelegate(self);

    // The area picker reports its confirmed choice to the screen through onConfirmClicked.
    cityPickerView_ = widgets::QJAreaPickerView::initWithStyle(widgets::QJAreaPickerView::kStyleProvinceCityDistrict,
                                                               self, {});
    // The picker may come back null; chooseArea guards it too.
    if (cityPickerView_) {
        cityPickerView_->setAccessibilityIdentifier("cityPickerView");
        cityPickerView_->setBackgroundColor(ui::Color::white());
    }
    cityToolbar_ = ui::Toolbar::make({0, 0, width, ui::Toolbar::kHeight});
    cityToolbar_->setAccessibilityIdentifier("cityToolbar");
    cityToolbar_->setBackgroundColor(sectionGrey());
    // The area toolbar has only a done button, pushed to the right.
    cityToolbar_->setItems({ui::BarButtonItem::withSystemItem(ui::BarButtonItem::SystemItem::FlexibleSpace),
                            titled(kDoneTitle, shell::ColorHex::hexStringToColor(kDoneColor),
                                   [self](ui::BarButtonItem&) {
                                       if (auto screen = self.lock()) screen->chooseArea();
                                   })});
}

void AddBankCardViewController::buildBranchBlock() {
    const double width = screenWidth();
    branchView_ = ui::View::make({0, 0, width, kBranchRowHeight});
    auto title = ui::Label::make();
    title->setText(kBranchTitle);
    title->setFont(ui::Font::systemFont(kSmallFontSize));
    title->setTextColor(shell::ColorHex::hexStringToColor("2b2b2b"));
    const ui::Font titleFont = title->font();
    // The title's measured width decides where both fields start.
    const double titleWidth = ui::TextMeasurer::width(kBranchTitle, titleFont);
    title->setFrame({kMargin, kMargin, titleWidth, titleFont.lineHeight()});
    branchView_->addSubview(title);

    const double fieldX = kMargin + titleWidth + kMargin;
    // The field fills the rest of the row: width - titleWidth - 3 × kMargin.
    const double fieldWidth = width - fieldX - kMargin;
    txtArea_ = makeField("txtArea", kAreaPlaceholder, kBranchFieldFontSize, kBranchFieldHeight);
    txtArea_->setFrame({fieldX, kMargin, fieldWidth, kBranchFieldHeight});
    txtArea_->setInputView(cityPickerView_);
    txtArea_->setInputAccessoryView(cityToolbar_);
    txtArea_->setDelegate(weakSelf<AddBankCardViewController>());
    txtZHInfo_ = makeField("txtZHInfo", kBranchPlaceholder, kBranchFieldFontSize, kBranchFieldHeight);
    // The branch field sits under the area field, one field height plus a margin further down.
    txtZHInfo_->setFrame({fieldX, kMargin + kBranchFieldHeight + kMargin, fieldWidth, kBranchFieldHeight});
    // One device pixel: 0.5 points on a 2× screen, about 0.33 on a 3× one.
    const double pixel = 1 / ui::Screen::main().scale();
    for (const auto& field : {txtArea_, txtZHInfo_}) {
        field->layer()->setBorderWidth(pixel);
        field->layer()->setBorderColor(ui::Color::lightGray());
        field->layer()->setCornerRadius(kFieldCornerRadius);
        // An empty left view insets the text by kBranchFieldTextInset.
        field->setLeftView(ui::View::make({0, 0, kBranchFieldTextInset, kBranchFieldHeight}));
        field->setLeftViewMode(ui::TextField::ViewMode::Always);
        branchView_->addSubview(field);
    }
}

void AddBankCardViewController::buildFooter() {
    const double width = screenWidth();
    bottomNoticeView_ = ui::View::make({0, 0, width, kFooterHeight});

    auto dot = ui::View::make({kMargin, kDotTop, kDotSide, kDotSide});
    dot->setBackgroundColor(themeColor());
    dot->layer()->setCornerRadius(kDotSide / 2);
    bottomNoticeView_->addSubview(dot);

    const double textX = kMargin + kDotSide + kGap;
    const double textWidth = width - textX - kGap;
    auto notice = ui::Label::make();
    notice->setAccessibilityIdentifier("lblNotice");
    notice->setText(kNotice);
    notice->setNumberOfLines(0);
    notice->setFont(ui::Font::systemFont(kSmallFontSize));
    notice->setTextColor(ui::Color::lightGray());
    // The notice wraps over as many lines as it needs; its height is measured at the text width.
    const double noticeHeight = notice->sizeThatFits({textWidth, 0}).height;
    notice->setFrame({textX, kDotTop, textWidth, noticeHeight});
    bottomNoticeView_->addSubview(notice);

    // The box sits below the notice whatever its height: with a 30-point notice, 20 + 30 + 10 =
    // 60.
    const double boxY = kDotTop + noticeHeight + kGap;
    cbkAgreement_ = ui::CheckBox::make({kMargin, boxY, kCheckBoxSide, kCheckBoxSide});
    cbkAgreement_->setAccessibilityIdentifier("cbkAgreement");
    cbkAgreement_->setTintColor(themeColor());
    cbkAgreement_->setOnTintColor(themeColor());
    cbkAgreement_->setOnCheckColor(themeColor());
    // The box starts on, so the agreement check passes unless the user clears it.
    cbkAgreement_->setOn(true);
    bottomNoticeView_->addSubview(cbkAgreement_);
    auto agreement = ui::Label::make();
    agreement->setAccessibilityIdentifier("lblAgreement");
    agreement->setText(kAgreement);
    agreement->setFont(ui::Font::systemFont(kSmallFontSize));
    agreement->setTextColor(ui::Color::lightGray());
    agreement->setFrame({textX, boxY, textWidth, kCheckBoxSide});
    bottomNoticeView_->addSubview(agreement);

    btnConfirm_ = ui::Button::make(ui::Button::Type::Custom);
    btnConfirm_->setAccessibilityIdentifier("btnConfirm");
    // The button's top follows the box's bottom plus kConfirmTop, so a longer notice pushes it
    // down.
    btnConfirm_->setFrame({kMargin, boxY + kCheckBoxSide + kConfirmTop, width - 2 * kMargin, kConfirmHeight});
    btnConfirm_->setTitle(kConfirmTitle, ui::ControlState::Normal);
    btnConfirm_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    btnConfirm_->setBackgroundColor(themeColor());
    btnConfirm_->layer()->setCornerRadius(kConfirmCornerRadius);
    btnConfirm_->addTarget(sharedSelf<AddBankCardViewController>(), &AddBankCardViewController::confirmAddBankCard,
                           ui::ControlEvent::TouchUpInside);
    bottomNoticeView_->addSubview(btnConfirm_);
    // The whole block becomes the table's footer, below the last row.
    tableView_->setTableFooterView(bottomNoticeView_);
}

// --- the rows -------------------------------------------------------------------------------

std::shared_ptr<ui::TableViewCell> AddBankCardViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& path) {
    // The branch row adds the single branchView_ to whichever cell it gets, after resetting its
    // frame to the row.
    if (path.row == kBranchRow) {
        auto cell = table.dequeueReusableCell(kBranchCellId);
        if (!cell) cell = ui::TableViewCell::make(ui::TableViewCell::Style::Default, kBranchCellId);
        cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
        branchView_->setFrame({0, 0, screenWidth(), kBranchRowHeight});
        cell->contentView()->addSubview(branchView_);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<FormTableViewCell>(
        table.dequeueReusableCell(FormTableViewCell::kReuseIdentifier, path));
    // A cell of another class gets a blank cell.
    if (!cell) return ui::TableViewCell::make();
    cell->setSeparatorInset({});
    cell->setLayoutMargins({});
    // Any row other than the first three shows the card number field.
    switch (path.row) {
        case kBankRow: cell->configContentView("请选择银行", "", txtBank_); break;
        case kNameRow: cell->configContentView("持卡人", "", txtName_); break;
        case kNumberRow: cell->configContentView("身份证号", "", txtNumber_); break;
        default: cell->configContentView("银行卡号", "", txtCardNumber_); break;
    }
    return cell;
}

std::optional<double> AddBankCardViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    // The branch row is taller than the form rows.
    return path.row == kBranchRow ? kBranchRowHeight : kRowHeight;
}

// --- the bank -------------------------------------------------------------------------------

void AddBankCardViewController::banksAnswered(bool accepted, const std::vector<BankInfo>& banks,
                                              const std::optional<std::string>& msg) {
    // The wait ends on any answer.
    hideWaiting();
    if (!accepted) {
        // A refusal is no empty list: it is said, and the wheel stays as it was.
        showFailure(msg);
        return;
    }
    // The whole list is replaced and the wheel reloads.
    bankArray_ = banks;
    bankPickerView_->reloadAllComponents();
}

std::string AddBankCardViewController::titleForRow(ui::PickerView&, int row, int) {
    // Rows outside the list have an empty title.
    if (row < 0 || static_cast<std::size_t>(row) >= bankArray_.size()) return {};
    return bankArray_[static_cast<std::size_t>(row)].bankName.value_or("");
}

void AddBankCardViewController::cancelBank() { view()->endEditing(true); }

void AddBankCardViewController::chooseBank() {
    // The wheel's selection picks the bank; the field shows its name.
    const int row = bankPickerView_->selectedRowInComponent(0);
    // An empty wheel has no row: nothing is chosen.
    if (row >= 0 && static_cast<std::size_t>(row) < bankArray_.size()) {
        selectedBankModel_ = bankArray_[static_cast<std::size_t>(row)];
        txtBank_->setText(selectedBankModel_->bankName.value_or(""));
    }
    // The wheel closes whether or not a bank was chosen.
    view()->endEditing(true);
}

bool AddBankCardViewController::textFieldShouldChangeCharacters(ui::TextField& field, foundation::Utf16Range,
                                                                 std::string_view) {
    // Typing is blocked in the bank and area fields, so their text only ever comes from the
    // pickers; other fields accept any change here.
    return &field != txtBank_.get() && &field != txtArea_.get();
}

// --- the location ---------------------------------------------------------------------------

void AddBankCardViewController::chooseArea() {
    // The picker is asked to confirm its selection; the location itself is stored in
    // onConfirmClicked.
    if (cityPickerView_) cityPickerView_->confirm();
    view()->endEditing(true);
}

void AddBankCardViewController::onConfirmClicked(widgets::QJAreaPickerView& picker) {
    const auto names = picker.locate();
    const auto codes = picker.locateCode();
    // The four values firstFailure checks and requestFor sends are set together here.
    pName_ = names->state;
    pCode_ = codes->state;
    cityName_ = names->city;
    cityCode_ = codes->city;
    // The field shows city and district, though only province and city are kept and sent.
    txtArea_->setText(names->city + names->district);
}

// --- binding --------------------------------------------------------------------------------

void AddBankCardViewController::confirmAddBankCard() {
    // Any open keyboard or wheel closes first.
    view()->endEditing(true);
    // A binding already out makes the tap do nothing.
    if (binding_) return;
    const Entries form = entries();
    if (auto failure = firstFailure(form)) {
        showFailure(failure);
        return;
    }
    // The flag is set only after the checks pass; bindingAnswered and bindingFailed clear it.
    binding_ = true;
    showWaiting();
    auto weak = weakSelf<AddBankCardViewController>();
    // The block is copied now, so a reply arriving after the screen is gone can still report a
    // bound card.
    auto blockAtSend = onBankCardStatusChangeBlock;
    // Not registered: a binding that went out is the server's to decide, whatever became of
    // the form, and a bound card is reported either way.
    api::WebClient::sharedClient().bindingBankCard(
        requestFor(form),
        [weak, blockAtSend](const api::Task&, bool bound) {
            // A live screen handles the reply itself; otherwise only a bound card is reported, by
            // toast and the copied block.
            if (auto screen = weak.lock()) {
                screen->bindingAnswered(bound);
            } else if (bound) {
                toastOnWindow(std::string(kBound));
                if (blockAtSend) blockAtSend();
            }
        },
        weakly(&AddBankCardViewController::bindingFailed));
}

void AddBankCardViewController::bindingAnswered(bool bound) {
    // The flag is cleared first, so the form can be sent again whatever the answer.
    binding_ = false;
    hideWaiting();
    if (!bound) {
        // The server's own text is not shown; every field keeps what was typed.
        showFailure(std::string(kBindRefused));
        return;
    }
    showToastOnWindow(std::string(kBound));
    // A copy is called, so the call works on its own value of the block.
    auto block = onBankCardStatusChangeBlock;
    if (block) block();
    auto nav = navigationController();
    // The success screen is pushed only while this screen is still the top of its stack.
    if (!nav || nav->topViewController().get() != this) return;
    nav->pushViewController(BindCardSuccessViewController::make(hasSetTransPSW), true);
}

void AddBankCardViewController::bindingFailed(const std::optional<std::string>& msg) {
    // A transport failure clears the flag and shows its text; the fields keep what was typed.
    binding_ = false;
    hideWaiting();
    showFailure(msg);
}

}  // namespace wallet
