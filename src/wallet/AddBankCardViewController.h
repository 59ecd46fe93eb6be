#pragma once

// AddBankCardViewController ("我的银行卡"): binds the user's one bank card. Opened only from the
// card screen's add row, with whether the user has a trade password and the block to run once a
// card is bound.
//
// A plain table of one section under the 45-pt header "请绑定本人的银行卡":
//
// | row | height | what                                                                     |
// | 0   | 44     | FormTableViewCell "请选择银行" with txtBank: the bank wheel instead of a keyboard |
// | 1   | 44     | "持卡人" with txtName                                                     |
// | 2   | 44     | "身份证号" with txtNumber                                                 |
// | 3   | 44     | "银行卡号" with txtCardNumber: digits only, at most 19 (QXOnlyNumberTextFieldDelegate) |
// | 4   | 110    | "所属分行": txtArea (the area picker instead of a keyboard) over txtZHInfo (the branch) |
//
// and a 250-pt footer: the notice, the agreement box (on at first) with its text, and "确认".
// Every field is a QXTextField (no edit menu, so nothing is pasted); the two picker fields take
// no typed text, they show what their pickers chose.
//
// - The bank list ("/confined/bankList") is asked when the screen loads, under the waiting
//   overlay; a failure or a refusal toasts and leaves the wheel empty.
// - The bank wheel stands above a toolbar "取消" / "确定": "确定" takes the wheel's row (the
//   field shows its name) and ends editing; on an empty wheel (row -1) it only ends editing and
//   chooses nothing. "取消" only ends editing.
// - The area picker (province, city, district) stands above a toolbar "完成": "完成" takes what
//   the wheels show now (their first entries when never turned; turning them alone changes
//   nothing): the field shows city and district, province and city names and codes are kept
//   for the request (the district is not sent).
// - "确认" (confirmAddBankCard) ends editing and checks, in this order, each failure with its
//   toast and nothing sent (firstFailure): a bank chosen; the holder name, trimmed, of at least
//   2 UTF-16 units; the identity number (StringUtil::validateIdentity); the card number of 16
//   to 19 digits; the branch, trimmed, not empty; a location picked; the agreement box on.
//   Then "/confined/bindingBankCard" with what was checked (requestFor): the trimmed name and
//   branch, the identity number without its spaces, isAgreeProtocol true, no bankIconUrl.
//   One binding at a time, under the waiting overlay; it is not registered (leaving the form
//   never cancels a binding that went out).
// - Bound: the window toast "绑定成功", the opener's block, and, while the form is on top, the
//   push of BindCardSuccessViewController. A binding answered after the form has gone still
//   toasts on the window and runs the block, so the card screen and its opener show the card.
//   Refused: "绑定失败,请重试" (not the server's text), every field kept. A transport error:
//   its description.
//
// Built in code (ids: the fields' names, "bankPickerView", "cityPickerView", "cbkAgreement",
// "btnConfirm", "tableView"). Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/wallet/BankInfo.h"
#include "models/wallet/BindingBankCardRequestModel.h"
#include "shell/BaseViewController.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/PickerView.h"
#include "ui/PickerViewDataSource.h"
#include "ui/PickerViewDelegate.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/TextFieldDelegate.h"
#include "ui/Toolbar.h"
#include "widgets/QJAreaPickerDelegate.h"
#include "widgets/QJAreaPickerView.h"
#include "widgets/QXOnlyNumberTextFieldDelegate.h"
#include "widgets/QXTextField.h"

namespace wallet {

class AddBankCardViewController : public shell::BaseViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public ui::PickerViewDataSource,
                                  public ui::PickerViewDelegate,
                                  public ui::TextFieldDelegate,
                                  public widgets::QJAreaPickerDelegate {
    QV_VIEW_CLASS(AddBankCardViewController, shell::BaseViewController)

public:
    using Block = std::function<void()>;

    static constexpr const char* kClassName = "AddBankCardViewController";
    static constexpr const char* kTitle = "我的银行卡";
    static constexpr const char* kSectionTitle = "请绑定本人的银行卡";
    static constexpr const char* kNotice =
        "为保障用户资金安全,请确认输入正确的持卡人信息与所绑银行卡号信息一致,如有疑问,请联系客服。";
    static constexpr const char* kAgreement = "同意《Quenvox平台支付服务协议》";
    static constexpr const char* kConfirmTitle = "确认";
    static constexpr const char* kBranchTitle = "所属分行";
    static constexpr const char* kAreaPlaceholder = "  请选择支行所在城市";
    static constexpr const char* kBranchPlaceholder = "  请填写支行信息";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kChooseTitle = "确定";
    static constexpr const char* kDoneTitle = "完成";
    static constexpr const char* kDoneColor = "#2b2b2b";
    // The checks' toasts, in their order.
    static constexpr const char* kNoBank = "请选择银行";
    static constexpr const char* kBadName = "请输入真实姓名";
    static constexpr const char* kBadIdentity = "请输入合法的身份证号";
    static constexpr const char* kBadCardNumber = "请输入正确的银行卡卡号";
    static constexpr const char* kNoBranch = "请输入支行信息";
    static constexpr const char* kNoLocation = "请选择支行所在地";
    static constexpr const char* kNotAgreed = "请先同意《Quenvox平台支付服务协议》";
    static constexpr const char* kBound = "绑定成功";
    static constexpr const char* kBindRefused = "绑定失败,请重试";
    static constexpr std::size_t kMinNameLength = 2;
    static constexpr std::size_t kMinCardDigits = 16;
    static constexpr std::size_t kMaxCardDigits = 19;
    static constexpr double kSectionHeaderHeight = 45;
    static constexpr double kRowHeight = 44;
    static constexpr double kBranchRowHeight = 110;
    static constexpr double kFooterHeight = 250;
    static constexpr double kFieldFontSize = 12;
    static constexpr double kBranchFieldHeight = 35;
    static constexpr double kBranchFieldFontSize = 15;
    // The boxed location and branch fields keep their text this far from their left border.
    static constexpr double kBranchFieldTextInset = 8;
    static constexpr double kMargin = 15;
    static constexpr long kBankRow = 0;
    static constexpr long kNameRow = 1;
    static constexpr long kNumberRow = 2;
    static constexpr long kCardNumberRow = 3;
    static constexpr long kBranchRow = 4;

    // What the form holds when "确认" is tapped, as typed and picked.
    struct Entries {
        std::optional<BankInfo> bank;
        std::string name;
        std::string idNumber;
        std::string cardNumber;
        std::string branch;
        std::optional<std::string> provId;
        std::optional<std::string> provName;
        std::optional<std::string> cityId;
        std::optional<std::string> cityName;
        bool agreed = false;
    };

    static std::shared_ptr<AddBankCardViewController> make(bool hasSetTransPSW = false, Block onBankCardStatusChangeBlock = {});
    // The toast of the first check the entries fail; none when they may be sent.
    static std::optional<std::string> firstFailure(const Entries& entries);
    // The request of entries that passed the checks.
    static BindingBankCardRequestModel requestFor(const Entries& entries);

    std::string className() const override { return kClassName; }

    // From the opener.
    bool hasSetTransPSW = false;
    Block onBankCardStatusChangeBlock;

    // None until the list came.
    const std::vector<BankInfo>& bankArray() const { return bankArray_; }
    const std::optional<BankInfo>& selectedBankModel() const { return selectedBankModel_; }
    // From the area picker's "完成"; none until then.
    const std::optional<std::string>& pName() const { return pName_; }
    const std::optional<std::string>& pCode() const { return pCode_; }
    const std::optional<std::string>& cityName() const { return cityName_; }
    const std::optional<std::string>& cityCode() const { return cityCode_; }
    bool isBinding() const { return binding_; }
    // The form as it stands.
    Entries entries() const;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<widgets::QXTextField>& txtBank() const { return txtBank_; }
    const std::shared_ptr<widgets::QXTextField>& txtName() const { return txtName_; }
    const std::shared_ptr<widgets::QXTextField>& txtNumber() const { return txtNumber_; }
    const std::shared_ptr<widgets::QXTextField>& txtCardNumber() const { return txtCardNumber_; }
    const std::shared_ptr<widgets::QXTextField>& txtArea() const { return txtArea_; }
    const std::shared_ptr<widgets::QXTextField>& txtZHInfo() const { return txtZHInfo_; }
    const std::shared_ptr<ui::PickerView>& bankPickerView() const { return bankPickerView_; }
    const std::shared_ptr<widgets::QJAreaPickerView>& cityPickerView() const { return cityPickerView_; }
    const std::shared_ptr<ui::Toolbar>& bankToolbar() const { return bankToolbar_; }
    const std::shared_ptr<ui::Toolbar>& cityToolbar() const { return cityToolbar_; }
    const std::shared_ptr<ui::CheckBox>& cbkAgreement() const { return cbkAgreement_; }
    const std::shared_ptr<ui::Button>& btnConfirm() const { return btnConfirm_; }
    const std::shared_ptr<ui::View>& topNoticeView() const { return topNoticeView_; }
    const std::shared_ptr<ui::View>& bottomNoticeView() const { return bottomNoticeView_; }

    // The toolbars' items.
    void cancelBank();
    void chooseBank();
    void chooseArea();
    // "确认".
    void confirmAddBankCard();

    void viewDidLoad() override;
    void initUIView() override;

    // Table
    long numberOfRowsInSection(ui::TableView&, long) override { return 5; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override { return kSectionHeaderHeight; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, long) override { return topNoticeView_; }

    // The bank wheel
    int numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    int numberOfRowsInComponent(ui::PickerView&, int) override { return static_cast<int>(bankArray_.size()); }
    std::string titleForRow(ui::PickerView& picker, int row, int component) override;

    // The picker fields take no typed text.
    bool textFieldShouldChangeCharacters(ui::TextField& field, foundation::Utf16Range range,
                                         std::string_view replacement) override;

    // The area picker's report.
    void onConfirmClicked(widgets::QJAreaPickerView& picker) override;

private:
    std::shared_ptr<widgets::QXTextField> makeField(const std::string& id, const std::string& placeholder,
                                                    double fontSize, double height);
    void buildPickers();
    void buildBranchBlock();
    void buildFooter();
    void banksAnswered(bool accepted, const std::vector<BankInfo>& banks, const std::optional<std::string>& msg);
    void bindingAnswered(bool bound);
    void bindingFailed(const std::optional<std::string>& msg);

    std::vector<BankInfo> bankArray_;
    std::optional<BankInfo> selectedBankModel_;
    std::optional<std::string> pName_;
    std::optional<std::string> pCode_;
    std::optional<std::string> cityName_;
    std::optional<std::string> cityCode_;
    bool binding_ = false;

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<widgets::QXTextField> txtBank_;
    std::shared_ptr<widgets::QXTextField> txtName_;
    std::shared_ptr<widgets::QXTextField> txtNumber_;
    std::shared_ptr<widgets::QXTextField> txtCardNumber_;
    std::shared_ptr<widgets::QXTextField> txtArea_;
    std::shared_ptr<widgets::QXTextField> txtZHInfo_;
    std::shared_ptr<ui::View> branchView_;
    std::shared_ptr<ui::PickerView> bankPickerView_;
    std::shared_ptr<widgets::QJAreaPickerView> cityPickerView_;
    std::shared_ptr<ui::Toolbar> bankToolbar_;
    std::shared_ptr<ui::Toolbar> cityToolbar_;
    std::shared_ptr<ui::CheckBox> cbkAgreement_;
    std::shared_ptr<ui::Button> btnConfirm_;
    std::shared_ptr<ui::View> topNoticeView_;
    std::shared_ptr<ui::View> bottomNoticeView_;
    std::shared_ptr<widgets::QXOnlyNumberTextFieldDelegate> onlyNumberTextFieldDelegate_;
};

}  // namespace wallet
