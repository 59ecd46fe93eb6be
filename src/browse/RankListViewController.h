#pragma once

// RankListViewController: one of the four rank lists. The first three entries stand on the
// podium (RankListHeaderView) in the table's header, every further entry is a row
// (RankListCell, 63 high): row r shows entry 3 + r. Pull-to-refresh asks page 1, load-more
// the page after the last one loaded, both under the waiting overlay; requests are registered
// with the screen.
//
// Paging goes through a PagedRequest: one load-more at a time (a footer trigger while one runs
// sends nothing), a failed one is asked again by the next, and a load-more reply that arrives
// after a newer refresh started is dropped. Each control leaves its loading state at once.
//
// Following: a row's follow button and a podium item's pass the login gate and follow the
// entry they show (the row's own entry, not a position counted earlier, so a refresh that
// changed the list meanwhile cannot follow another user). A follow that succeeds marks every
// copy of that entry followed, so a rebuilt row or podium item keeps "已关注".
//
// A row opens the user's page behind the login gate; a podium avatar opens it without the gate.
//
// make(index) takes the discovery tab's index 0-3 (list type 3 - index) and answers null for
// any other index. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiTypes.h"
#include "browse/RankListKind.h"
#include "models/browse/RichRankInfo.h"
#include "shell/BaseViewController.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "widgets/PagedRequest.h"

namespace browse {

class RankListCell;
class RankListHeaderView;

class RankListViewController : public shell::BaseViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
    QV_VIEW_CLASS(RankListViewController, shell::BaseViewController)

public:
    static constexpr const char* kTableBackground = "f7f7f7";

    // Null for an index outside 0-3.
    static std::shared_ptr<RankListViewController> make(std::int64_t index);
    explicit RankListViewController(const RankListKind& kind);
    ~RankListViewController() override;

    // --- fields
    const RankListKind& kind() const { return kind_; }
    int type() const { return kind_.type; }
    const std::vector<RichRankInfo>& datas() const { return entries_.rows(); }
    // The page the next load-more asks for.
    std::int64_t pageIndex() const { return entries_.paging().nextPage(); }
    const widgets::PagedList& paging() const { return entries_.paging(); }

    // --- parts
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<RankListHeaderView>& header() const { return header_; }
    const std::shared_ptr<ui::RefreshControl>& refreshHeader() const { return entries_.header(); }
    const std::shared_ptr<ui::RefreshControl>& refreshFooter() const { return entries_.footer(); }

    // --- loading
    void loadNewDatas();
    void loadMoreDatas();

    // --- lifecycle
    void initUIView() override;

    // --- table
    long numberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

private:
    void request(const widgets::PagedList::Ticket& ticket);
    void onPage(const widgets::PagedList::Ticket& ticket, const api::Task&, const std::vector<RichRankInfo>& entries,
                bool hasNextPage);
    void onFailed(const widgets::PagedList::Ticket& ticket, const std::optional<std::string>& msg);
    void afterReply();
    void followFromRow(const std::weak_ptr<RankListCell>& cell);
    void markFollowed(const std::string& userId);
    std::vector<RichRankInfo> podium() const;

    RankListKind kind_;
    widgets::PagedRequest<RichRankInfo> entries_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<RankListHeaderView> header_;
};

}  // namespace browse
