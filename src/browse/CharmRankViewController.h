#pragma once

// CharmRankViewController ("魅力榜"): the users who sent one user (a host) charm, first place
// first. Rows 0-2 are CharmRankTopCells (160, 125 and 125 high), every further row a
// CharmRankBottomCell (60 high). A tap on an avatar opens that user's page, without the login
// gate; selecting a row does nothing.
//
// Pull-to-refresh asks page 1 under the waiting overlay, load-more the next page without it;
// the requests are not registered with the screen. Paging goes through a PagedRequest: one
// load-more at a time, a failed one asked again by the next, a load-more reply that arrives
// after a newer refresh dropped. A reply the server marked as refused counts as a failure
// (its message as a failure toast, rows, next page and footer unchanged) instead of emptying
// the list.
//
// The room opens it for its host through live::RoomDialogSeam. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/browse/CharmUser.h"
#include "shell/BaseViewController.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "widgets/PagedRequest.h"

namespace browse {

class CharmRankViewController : public shell::BaseViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
    QV_VIEW_CLASS(CharmRankViewController, shell::BaseViewController)

public:
    static constexpr const char* kTitle = "魅力榜";
    static constexpr std::size_t kTopRows = 3;

    static std::shared_ptr<CharmRankViewController> make(const std::string& userId) {
        return foundation::Object::create<CharmRankViewController>(userId);
    }
    explicit CharmRankViewController(std::string userId);
    ~CharmRankViewController() override;

    // The height of row r.
    static double rowHeight(long row);

    const std::string& userId() const { return userId_; }
    const std::vector<CharmUser>& datas() const { return ranks_.rows(); }
    // The page the next load-more asks for.
    std::int64_t currentIndex() const { return ranks_.paging().nextPage(); }
    const widgets::PagedList& paging() const { return ranks_.paging(); }

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::RefreshControl>& refreshHeader() const { return ranks_.header(); }
    const std::shared_ptr<ui::RefreshControl>& refreshFooter() const { return ranks_.footer(); }

    void loadNewDatas();
    void loadMoreDatas();

    void initUIView() override;

    long numberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) override;

private:
    void request(const widgets::PagedList::Ticket& ticket);
    void onPage(const widgets::PagedList::Ticket& ticket, const std::vector<CharmUser>& entries, bool hasNextPage);
    void onFailed(const widgets::PagedList::Ticket& ticket, const std::optional<std::string>& msg);
    void afterReply();
    void openUser(const std::string& userId);

    std::string userId_;
    widgets::PagedRequest<CharmUser> ranks_;
    std::shared_ptr<ui::TableView> tableView_;
};

}  // namespace browse
