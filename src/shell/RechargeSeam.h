#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/View.h"

namespace live {

// The room's recharge pop-up as the gift panel hands over to it: a bottom sheet that buys
// prepaid credit through the store.
class RechargePopUp : public ui::View {
    QV_VIEW_CLASS(RechargePopUp, ui::View)

public:
    using Block = std::function<void()>;

    explicit RechargePopUp(const ui::Rect& frame = {}) : ui::View(frame) {}

    // Keeps the three callbacks. `begin` runs when a store purchase is under way; each begin is
    // followed by exactly one `success` (purchase, receipt check and booking all done) or
    // `failure`, a deferred purchase or an ended session included, also once the pop-up has
    // been closed: the room stays locked from the begin until that outcome.
    virtual void beginBuy(Block begin, Block success, Block failure) = 0;
};

// The prepaid balance the gift panel shows. The room keeps one per overlay; destroying it
// cancels what it still has running.
class PurseBalance {
public:
    // The balance text as the server sent it (none when the reply had none).
    using Success = std::function<void(const std::optional<std::string>& quenvoxAmt)>;
    using Failure = std::function<void(const std::optional<std::string>& message)>;

    virtual ~PurseBalance() = default;
    virtual void getMyWalletInfo(Success success, Failure failure) = 0;
};

// Where the room gets the wallet's recharge pop-up and the balance. The wallet fills both.
// Until then the recharge button writes a debug line and does nothing else (nothing is locked),
// and the balance comes from a stand-in that asks "/confined/getMyWalletInfo" itself.
// Main thread only.
class RechargeSeam {
public:
    using PopUpFactory = std::function<std::shared_ptr<RechargePopUp>(const ui::Rect& frame)>;
    using PurseFactory = std::function<std::shared_ptr<PurseBalance>()>;

    static void setPopUpFactory(PopUpFactory factory);
    static void setPurseFactory(PurseFactory factory);
    // Tests: both back to unfilled.
    static void reset();

    // Null (with a debug line) while unfilled.
    static std::shared_ptr<RechargePopUp> makePopUp(const ui::Rect& frame);
    static std::shared_ptr<PurseBalance> makePurse();
};

}  // namespace live
