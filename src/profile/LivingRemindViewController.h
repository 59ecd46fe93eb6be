#pragma once

// LivingRemindViewController ("开播提醒"): the users whose live starts the signed-in user is
// told of ("/confined/getMyLiveStartNotice"), 63-pt rows with an on/off switch each.
//
// The list: the screen starts its pull-to-refresh header when it loads. A refresh ends the
// header at once and asks page 1 under the waiting overlay; a load-more from the footer asks
// the next page. Both requests are registered with the screen (leaving cancels them) and page
// through a PagedRequest: the page counter moves only when a page arrives (a failed load-more is
// asked again), one load-more runs at a time, and a load-more overtaken by a refresh is
// dropped. The footer shows while the server says a next page exists. A reply the server marked
// as refused is a failure: its message toasts and the rows, page and footer stay.
//
// The switches: a move of the user sends "/confined/changeLiveStartStatus" {targetUserId,
// status 1 on / 0 off}, which runs to its end. Accepted: the toast "已开启对<name>的开播提醒" /
// "已关闭对<name>的开播提醒". Refused: no toast; failed: its text toasts; either way the switch
// moves back (sending nothing) when it still shows the refused position. The screen keeps the
// position last chosen for each user and fills rows with it (on by default), so a reused row
// shows what its user chose. Rows stay until the next refresh.
//
// The table comes from the interface layout "LivingRemindViewController" (outlet tableView).
//
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiTypes.h"
#include "models/profile/NoticeUser.h"
#include "shell/LayoutScreen.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "widgets/PagedRequest.h"

namespace ui {
class RefreshControl;
class TableView;
}  // namespace ui

namespace profile {

class LivingRemindCell;

class LivingRemindViewController : public shell::LayoutScreen<LivingRemindViewController>,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
    QV_VIEW_CLASS(LivingRemindViewController, shell::BaseViewController)

public:
    static constexpr const char* kClassName = "LivingRemindViewController";
    static constexpr const char* kLayoutName = "LivingRemindViewController";
    static constexpr const char* kTitle = "开播提醒";
    static constexpr const char* kSwitchedOn = "开启";
    static constexpr const char* kSwitchedOff = "关闭";

    static std::shared_ptr<LivingRemindViewController> make() {
        return foundation::Object::create<LivingRemindViewController>();
    }

    static void registerLayout();
    // "已<开启|关闭>对<name>的开播提醒".
    static std::string switchedText(bool on, const std::string& name);

    std::shared_ptr<ui::TableView> tableView() const;
    const std::shared_ptr<ui::RefreshControl>& refreshHeader() const { return notices_.header(); }
    const std::shared_ptr<ui::RefreshControl>& refreshFooter() const { return notices_.footer(); }
    const std::vector<NoticeUser>& datas() const { return notices_.rows(); }
    const widgets::PagedList& paging() const { return notices_.paging(); }
    // The position the screen shows for a user: the last chosen, on by default.
    bool positionFor(const std::string& userId) const;

    void loadNewDatas();
    void loadMoreDatas();
    // Sends the user's choice for one reminder.
    void changeReminder(const NoticeUser& user, bool on);

    void initUIView() override;
    void viewDidLoad() override;

    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(notices_.rows().size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

private:
    void request(const widgets::PagedList::Ticket& ticket);
    void onPage(const widgets::PagedList::Ticket& ticket, const api::Task&, const std::vector<NoticeUser>& entries,
                bool hasNextPage);
    void onFailed(const widgets::PagedList::Ticket& ticket, const std::optional<std::string>& msg);
    void afterReply();
    void onChanged(const NoticeUser& user, bool on, bool flag);
    void onChangeFailed(const NoticeUser& user, bool on, const std::optional<std::string>& msg);
    // Moves a user's switch back from `refused` when it still shows it.
    void moveBack(const std::string& userId, bool refused);

    widgets::PagedRequest<NoticeUser> notices_;
    std::map<std::string, bool> positions_;
};

}  // namespace profile
