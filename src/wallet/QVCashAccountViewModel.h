#pragma once

// QVCashAccountViewModel: what the cash account shows: its figures ("/confined/getCashAccAmts")
// and the user's withdrawals ("/confined/withdrawRecords", 20 a page). Destroying it cancels
// the requests it still runs.
//
// getCashAccAmtsOnSuccess: an accepted answer becomes cashAccAmts and runs `success`; a refusal
// or a failed request runs `failure` with its text and keeps what was there.
//
// The records page through a widgets::PagedRequest without controls of its own (kPaging): a
// refresh asks page 1 and drops what an earlier request brings, a load-more asks the next page,
// one at a time; a failed page is asked again; a page the server refused is a failure that keeps
// the records. `success` and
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

#include "api/ApiTypes.h"
#include "api/BaseViewModel.h"
#include "models/wallet/CashAccAmts.h"
#include "models/wallet/WithDrawRecord.h"
#include "widgets/PagedRequest.h"

namespace ui {
class RefreshControl;
}

namespace wallet {

class QVCashAccountViewModel : public api::BaseViewModel {
public:
    using Success = std::function<void()>;
    using Failure = std::function<void(const std::optional<std::string>& message)>;

    // How the records page.
    static constexpr widgets::PagedList::Policy kPaging{.advance = widgets::PagedList::Advance::Always,
                                                        .moreBy = widgets::PagedList::MoreBy::HasNextPage,
                                                        .atEnd = widgets::PagedList::AtEnd::Hide,
                                                        .onFailure = widgets::PagedList::OnFailure::KeepFooter};

    static std::shared_ptr<QVCashAccountViewModel> make() {
        return foundation::Object::create<QVCashAccountViewModel>();
    }

    std::string className() const override { return "QVCashAccountViewModel"; }

    const std::vector<WithDrawRecord>& darwRecordList() const { return records_.rows(); }
    // The last accepted figures; none before them.
    const std::optional<CashAccAmts>& cashAccAmts() const { return cashAccAmts_; }
    const widgets::PagedList& paging() const { return records_.paging(); }
    // Whether the server has a further page of records.
    bool hasNextPage() const { return records_.paging().footer() == widgets::PagedList::Footer::Ready; }

    void getCashAccAmtsOnSuccess(Success success, Failure failure);
    // Page 1 (refresh) or the next page of the records; false when no load-more may be asked
    // now (`footer`, when given, is then brought in line at once and no block runs).
    bool getMyWithDrawRecordIsRefresh(bool refresh, Success success, Failure failure,
                                      ui::RefreshControl* footer = nullptr);

private:
    friend class foundation::Object;
    QVCashAccountViewModel();

    // A reply of the records' page `ticket` asked: `success` / `failure` run for every one, a
    // dropped one included (then with nothing changed / without a text).
    void recordsArrived(const widgets::PagedList::Ticket& ticket, const Success& success, const api::Task&,
                        const std::vector<WithDrawRecord>& records, bool hasNextPage);
    void recordsFailed(const widgets::PagedList::Ticket& ticket, const Failure& failure,
                       const std::optional<std::string>& msg);

    std::optional<CashAccAmts> cashAccAmts_;
    widgets::PagedRequest<WithDrawRecord> records_{kPaging};
};

}  // namespace wallet
