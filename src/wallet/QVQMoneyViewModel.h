#pragma once

// QVQMoneyViewModel: the two record lists of the prepaid account, the recharges
// ("/confined/chargeDetail") and the spending ("/confined/getMyConsumeRecord"), 20 a page each.
// Destroying it cancels the requests it still runs.
//
// Each list pages on its own through a widgets::PagedRequest without controls of its own (the
// screen applies the paging of the list it shows to its header and footer): a refresh asks page 1
// and replaces the rows when that page arrives, dropping what an earlier request of the list
// still brings; a load-more asks the next page (one at a time) and appends it; a failed page is
// asked again by the next load-more; a page the server refused is a failure that changes
// nothing. The flags say whether the server has a further page of a list (false at first).
// `success` and `failure` run for every reply of a request made here, a dropped one included
// (then `success` with nothing changed, `failure` without a text).
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiTypes.h"
#include "api/BaseViewModel.h"
#include "models/wallet/ConsumeRecord.h"
#include "models/wallet/RechargeRecord.h"
#include "widgets/PagedRequest.h"

namespace ui {
class RefreshControl;
}

namespace wallet {

class QVQMoneyViewModel : public api::BaseViewModel {
public:
    using Success = std::function<void()>;
    using Failure = std::function<void(const std::optional<std::string>& message)>;

    static std::shared_ptr<QVQMoneyViewModel> make() { return foundation::Object::create<QVQMoneyViewModel>(); }

    std::string className() const override { return "QVQMoneyViewModel"; }

    const std::vector<RechargeRecord>& rechargeRecordList() const { return recharges_.rows(); }
    const std::vector<ConsumeRecord>& consumeRecordList() const { return consumes_.rows(); }
    bool rechargeListHaveMore() const { return recharges_.paging().footer() == widgets::PagedList::Footer::Ready; }
    bool consumeRecordListHaveMore() const { return consumes_.paging().footer() == widgets::PagedList::Footer::Ready; }
    const widgets::PagedList& rechargePaging() const { return recharges_.paging(); }
    const widgets::PagedList& consumePaging() const { return consumes_.paging(); }
    // A request of either list runs.
    bool isLoading() const { return recharges_.isLoading() || consumes_.isLoading(); }

    // Page 1 (refresh) or the next page of a list; false when no load-more may be asked now
    // (`footer`, when given, is then brought in line at once and no block runs).
    bool chargeDetailIsRefresh(bool refresh, Success success, Failure failure, ui::RefreshControl* footer = nullptr);
    bool getMyConsumeRecordIsRefresh(bool refresh, Success success, Failure failure,
                                     ui::RefreshControl* footer = nullptr);

private:
    friend class foundation::Object;
    QVQMoneyViewModel();

    // Both lists page by the default policy (Always, HasNextPage, Hide, KeepFooter).
    template <class Record>
    using List = widgets::PagedRequest<Record>;

    // Page 1 or the next page of `list`, asked by `start(page, pageBlock, failureBlock)`.
    template <class Record, class Start>
    bool load(List<Record> QVQMoneyViewModel::*list, const Start& start, bool refresh, Success success, Failure failure,
              ui::RefreshControl* footer);
    // A reply of the page `ticket` asked of `list`: `success` / `failure` run for every one, a
    // dropped one included (then with nothing changed / without a text).
    template <class Record>
    void pageArrived(List<Record> QVQMoneyViewModel::*list, const widgets::PagedList::Ticket& ticket,
                     const Success& success, const api::Task&, const std::vector<Record>& records, bool hasNextPage);
    template <class Record>
    void pageFailed(List<Record> QVQMoneyViewModel::*list, const widgets::PagedList::Ticket& ticket,
                    const Failure& failure, const std::optional<std::string>& msg);

    List<RechargeRecord> recharges_;
    List<ConsumeRecord> consumes_;
};

}  // namespace wallet
