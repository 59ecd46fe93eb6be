#pragma once

// QVCashAccountViewModel: what the cash account shows: its figures ("/confined/getCashAccAmts")
// and the user's withdrawals ("/confined/withdrawRecords", 20 a page). Destroying it cancels
// the requests it still runs.
//
// getCashAccAmtsOnSuccess: an accepted answer becomes cashAccAmts and runs `success`; a refusal
// or a failed request runs `failure` with its text and keeps what was there.
//
// The records page as a wallet record list does (PagedRecords): a refresh asks page 1 and drops
// what an earlier request brings, a load-more asks the next page, one at a time; a failed page is
// asked again; a page the server refused is a failure that keeps the records. `success` and
// `failure` run for every reply of a request made here, a dropped one included (then `success`
// with nothing changed, `failure` without a text), so that the screen can always bring its
// controls in line with paging().
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/BaseViewModel.h"
#include "models/wallet/CashAccAmts.h"
#include "models/wallet/WithDrawRecord.h"
#include "wallet/PagedRecords.h"
#include "widgets/PagedList.h"

namespace ui {
class RefreshControl;
}

namespace wallet {

class QVCashAccountViewModel : public api::BaseViewModel {
public:
    using Success = std::function<void()>;
    using Failure = std::function<void(const std::optional<std::string>& message)>;

    // How the records page.
    static constexpr widgets::PagedList::Policy kPaging = PagedRecords<WithDrawRecord>::kPolicy;

    static std::shared_ptr<QVCashAccountViewModel> make() {
        return foundation::Object::create<QVCashAccountViewModel>();
    }

    std::string className() const override { return "QVCashAccountViewModel"; }

    const std::vector<WithDrawRecord>& darwRecordList() const { return records_->rows(); }
    // The last accepted figures; none before them.
    const std::optional<CashAccAmts>& cashAccAmts() const { return cashAccAmts_; }
    const widgets::PagedList& paging() const { return records_->paging(); }
    // Whether the server has a further page of records.
    bool hasNextPage() const { return records_->hasNextPage(); }

    void getCashAccAmtsOnSuccess(Success success, Failure failure);
    // Page 1 (refresh) or the next page of the records; false when no load-more may be asked
    // now (`footer`, when given, is then brought in line at once and no block runs).
    bool getMyWithDrawRecordIsRefresh(bool refresh, Success success, Failure failure,
                                      ui::RefreshControl* footer = nullptr);

private:
    friend class foundation::Object;
    QVCashAccountViewModel();

    std::optional<CashAccAmts> cashAccAmts_;
    std::shared_ptr<PagedRecords<WithDrawRecord>> records_;
};

}  // namespace wallet
