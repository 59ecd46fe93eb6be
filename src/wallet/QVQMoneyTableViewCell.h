#pragma once

// QVQMoneyTableViewCell: the row of the wallet's lists: a product of the recharge screen, a
// recharge or spending record of the prepaid account, a withdrawal of the cash account. From
// the interface layout "QVQMoneyTableViewCell" (registerLayout), dequeued as
// "QVQMoneyTableViewCellID"; outlets iconImageView, leftLabel, rightLabel, rightButton (each
// also its view's accessibility id) and leftDistance (the left label's distance from the left
// edge); centerLabel is made on first use, centred in the content view.
//
// Every configuration first returns the cell to its layout's state (left distance, an empty
// icon without rounding or border and no image load running, empty texts, the right label
// shown and the button hidden, no model, no block) and then sets what its row shows, so a
// reused cell shows nothing of an earlier row, whatever kind that was:
//
// | configuration                | left | icon          | left label            | centre         | right               |
// | setCellWithProduct           | 65   | "Q码--充值"   | price [+ bonus]       | -              | button "¥<price>"   |
// | setRecord                    | 55   | "Q码-钱包"    | getQMoney("%.2f")     | -              | label: date         |
// | setConsume (typeId 0)        | 55   | gift, round   | "X <count>"           | getQMoney(amt) | label: dateStr      |
// | setConsume (1 / 2 / other)   | -    | -             | "门票"/"点播奖励"/""  | getQMoney(amt) | label: dateStr      |
// | setCellWithDrawRecord        | 15   | -             | getDrawMoney(amount)  | -              | label: date         |
//
// The three builders of the wallet's attributed texts style the first place where each part
// occurs (UTF-16 ranges); an empty part gets no style.
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "models/wallet/ConsumeRecord.h"
#include "models/wallet/RechargeRecord.h"
#include "models/wallet/WithDrawRecord.h"
#include "store/Product.h"
#include "ui/AttributedString.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/LayoutObject.h"
#include "ui/TableViewCell.h"

namespace wallet {

class QVQMoneyTableViewCell : public ui::TableViewCell, public ui::LayoutObject {
    QV_VIEW_CLASS(QVQMoneyTableViewCell, ui::TableViewCell)

public:
    using Block = std::function<void()>;

    static constexpr const char* kLayoutName = "QVQMoneyTableViewCell";
    static constexpr const char* kProductIcon = "Q码--充值";
    static constexpr const char* kRecordIcon = "Q码-钱包";
    static constexpr const char* kQMoneyUnit = "Q码";
    static constexpr const char* kTicketText = "门票";
    static constexpr const char* kRewardText = "点播奖励";
    static constexpr const char* kWithdrawText = "提现 ";
    static constexpr double kProductLeft = 65;
    static constexpr double kRecordLeft = 55;
    static constexpr double kWithdrawLeft = 15;
    static constexpr double kHeight = 75;

    static std::string getCellReuseIdentifier() { return std::string(kLayoutName) + "ID"; }
    static void registerLayout();
    static void unregisterLayout();

    // The value followed by "Q码", all 15 pt; "Q码" black, the value in the theme colour.
    static ui::AttributedString getQMoney(const std::string& value);
    // Value, two blanks, bonus: the value 15 pt black, the bonus 13 pt in the theme colour.
    static ui::AttributedString getQMoney(const std::string& value, const std::string& fringeQMoney);
    // "提现 ￥<amount>", the "￥<amount>" part in the theme colour (no font of its own).
    static ui::AttributedString getDrawMoney(const std::string& amount);

    explicit QVQMoneyTableViewCell(Style style = Style::Default, std::string reuseIdentifier = {});

    std::shared_ptr<ui::ImageView> iconImageView() const { return outlet<ui::ImageView>("iconImageView"); }
    std::shared_ptr<ui::Label> leftLabel() const { return outlet<ui::Label>("leftLabel"); }
    std::shared_ptr<ui::Label> rightLabel() const { return outlet<ui::Label>("rightLabel"); }
    std::shared_ptr<ui::Button> rightButton() const { return outlet<ui::Button>("rightButton"); }
    std::shared_ptr<ui::LayoutConstraint> leftDistance() const { return outlet<ui::LayoutConstraint>("leftDistance"); }
    // Made (empty, centred) on first use.
    const std::shared_ptr<ui::Label>& centerLabel();

    const std::optional<RechargeRecord>& record() const { return record_; }
    const std::optional<ConsumeRecord>& consume() const { return consume_; }
    const Block& rechargeAction() const { return rechargeAction_; }

    void setCellWithProduct(const store::Product& product, Block buyAction);
    void setRecord(const RechargeRecord& record);
    void setConsume(const ConsumeRecord& consume);
    void setCellWithDrawRecord(const WithDrawRecord& record);

    void rechargeButtonClikced();
    void awakeFromNib() override;

private:
    struct LayoutState {
        double leftDistance = 0;
        bool rightLabelHidden = false;
        bool rightButtonHidden = true;
    };

    // Back to the layout's state.
    void prepareRow();
    static void setText(const std::shared_ptr<ui::Label>& label, const std::string& text);
    static void setText(const std::shared_ptr<ui::Label>& label, const ui::AttributedString& text);

    LayoutState layout_;
    std::shared_ptr<ui::Label> centerLabel_;
    std::optional<RechargeRecord> record_;
    std::optional<ConsumeRecord> consume_;
    Block rechargeAction_;
};

}  // namespace wallet
