#pragma once

// MyBankCardViewController ("我的银行卡"): the user's one bank card, the card cash is withdrawn
// to. Opened from the withdrawal screen's no-card alert and from the security centre (through
// MyBankCardSeam).
//
// One section with one 135-pt MyBankCardTableViewCell: the card (configCardInfo, its number
// masked) or, without one, the add row (configAsAddCard). Below it the footer notice, with the
// service telephone number of the setting "service.phone".
//
// - The card: an opener may preset myBankCardInfoModel, which shows at once. The fetch
//   (refreshMyBankCardInfo, "/confined/myBankCard" under the waiting overlay, registered with
//   the screen) runs when the screen loads and again after a card was bound from here, not on
//   every appearance; only the latest fetch applies. Its answer replaces the card (none: the
//   add row); a failure or a refusal forgets the card, toasts and shows the add row.
// - Removing (deleteCurrentBank): only the card row can be swiped; its one button "删除"
//   (theme colour) closes the swipe and removes the card at once, with no question,
//   "/confined/removeBankCard" under the waiting overlay, one removal at a time. Removed:
//   "删除成功", the card forgotten (a fetch sent before it can no longer bring it back), the
//   add row, onBankCardStatusChangeBlock runs once. Refused: "删除失败,请重试", the card stays.
//   A transport error: its description. The removal is not registered: leaving the screen
//   never cancels a removal that went out, and one answered after the screen has gone still
//   runs the block the screen had when it was sent, so the opener hears of it.
// - Adding: a tap on the add row (while this screen is on top) pushes AddBankCardViewController
//   with hasSetTransPSW and a block that fetches the card here again and then runs this
//   screen's onBankCardStatusChangeBlock (the block the screen had at the push when it has
//   gone meanwhile). A tap on the card row does nothing.
//
// The layout "MyBankCardViewController" (registered on first load) holds the table (outlet
// tableView). Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "models/wallet/MyBankCardInfoModel.h"
#include "shell/LayoutScreen.h"
#include "ui/Label.h"
#include "ui/SwipeActionCellDelegate.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "wallet/BankCardFetch.h"

namespace wallet {

class MyBankCardViewController : public shell::LayoutScreen<MyBankCardViewController>,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::SwipeActionCellDelegate {
    QV_VIEW_CLASS(MyBankCardViewController, shell::BaseViewController)

public:
    using Block = std::function<void()>;

    static constexpr const char* kClassName = "MyBankCardViewController";
    static constexpr const char* kLayoutName = "MyBankCardViewController";
    static constexpr const char* kTitle = "我的银行卡";
    static constexpr const char* kDeleteTitle = "删除";
    static constexpr const char* kRemoved = "删除成功";
    static constexpr const char* kRemoveRefused = "删除失败,请重试";
    static constexpr const char* kFooterFormat =
        "温馨提示：只能使用一张卡进行充值、提现。更换银行卡请联系客服：%@，为保证您的账户安全同时请提供相关身份证明。";
    static constexpr const char* kServicePhoneSetting = "service.phone";
    static constexpr double kRowHeight = 135;
    static constexpr double kFooterFontSize = 13;
    static constexpr double kFooterMargin = 10;

    static std::shared_ptr<MyBankCardViewController> make() {
        return foundation::Object::create<MyBankCardViewController>();
    }
    // As the openers make it: whether the user has a trade password, the block to run after a
    // change (may be empty) and the card to show until the fetch answers.
    static std::shared_ptr<MyBankCardViewController> make(bool hasSetTransPSW, Block onBankCardStatusChangeBlock,
                                                          const std::optional<MyBankCardInfoModel>& card);
    // Registers the layout unless the registry has it already.
    static void ensureLayout();
    static void registerLayout();
    // The footer's text with the service number of the settings.
    static std::string footerText();

    std::string className() const override { return kClassName; }

    // The card shown; none: the add row.
    std::optional<MyBankCardInfoModel> myBankCardInfoModel;
    // Handed on to the add-card form, which hands it to its result screen.
    bool hasSetTransPSW = false;
    // Run after a card was removed here or bound through the form opened from here.
    Block onBankCardStatusChangeBlock;

    std::shared_ptr<ui::TableView> tableView() const { return outlet<ui::TableView>("tableView"); }
    const std::shared_ptr<ui::Label>& footerLabel() const { return footerLabel_; }
    bool isRemoving() const { return removing_; }

    void refreshMyBankCardInfo();
    void deleteCurrentBank();

    void loadView() override;
    void viewDidLoad() override;
    void initUIView() override;

    // Table
    long numberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

    // Swipe
    bool swipeActionCellShouldSwipe(ui::SwipeActionCell& cell) override;

private:
    void cardAnswered(bool accepted, const std::optional<MyBankCardInfoModel>& card,
                      const std::optional<std::string>& msg);
    void removalAnswered(bool removed);
    void removalFailed(const std::optional<std::string>& msg);
    void openAddCard();
    void reload();

    std::shared_ptr<ui::Label> footerLabel_;
    BankCardFetch cardFetch_;
    bool removing_ = false;
};

}  // namespace wallet
