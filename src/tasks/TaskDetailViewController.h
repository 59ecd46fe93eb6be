#pragma once

// TaskDetailViewController ("我来播"): one want order in nine labelled rows and the host's one
// action, grabbing it to go live for it at once. The home list's hot orders push it through
// shell::TaskDetailSeam with the row's order.
//
// Rows (EditTaskCell, one identifier per row, 44 points high, the publisher row 63), in order:
// 奖励 "<quenvoxAmt>Q码", 门票 "<ticketAmt>Q码", 悬赏主题, 详细内容, 标签 (chips), 性别, 点播时间,
// 所属频道, 发布人 (name, avatar, location). Values are made once, the first time the table asks:
// a missing text is the empty text (so a missing amount reads "Q码"), the gender and the
// location in the task vocabulary (TaskVocabulary.h); the order itself keeps what the server
// sent. The table does not scroll.
//
// The grab button is behind the login gate (a guest is asked to sign in and taps again
// afterwards); the user's own order (sendUserId = the signed-in user) is refused with the
// toast "不能播自己发的单哦!" and nothing is sent; otherwise the screen's GrabTaskFlow asks and
// grabs. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/tasks/TaskInfo.h"
#include "shell/BaseViewController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class AlertPresenter;
class Button;
class TableView;
}  // namespace ui

namespace tasks {

class GrabTaskFlow;

class TaskDetailViewController : public shell::BaseViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
    QV_VIEW_CLASS(TaskDetailViewController, shell::BaseViewController)

public:
    static constexpr const char* kTitle = "我来播";
    static constexpr const char* kOwnOrderText = "不能播自己发的单哦!";
    static constexpr const char* kAmountFormat = "%@Q码";
    static constexpr const char* kGrabTitle = "立即抢单";
    static constexpr const char* kCellIdFormat = "cellId%zd%zd";
    static constexpr double kRowHeight = 44;
    static constexpr double kPublisherRowHeight = 63;
    static constexpr long kRowCount = 9;
    static constexpr long kTagsRow = 4;
    static constexpr long kPublisherRow = 8;
    // The grab button under the rows.
    static constexpr double kButtonInset = 15;
    static constexpr double kButtonTop = 30;
    static constexpr double kButtonHeight = 40;
    static constexpr double kButtonCornerRadius = 5;

    static std::shared_ptr<TaskDetailViewController> initWithTaskInfo(const TaskInfo& taskInfo);
    explicit TaskDetailViewController(TaskInfo taskInfo);
    ~TaskDetailViewController() override;

    const TaskInfo& taskInfo() const { return taskInfo_; }
    // Each row's title list and value list (the tags row's values are the order's tags),
    // built on first use.
    const std::vector<std::vector<std::string>>& leftDatas();
    const std::vector<std::vector<std::string>>& rightDatas();
    // The cell type of a row.
    static int cellTypeOfRow(long row);

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Button>& rushLiveButton() const { return rushLiveButton_; }
    const std::shared_ptr<GrabTaskFlow>& grabFlow() const { return grabFlow_; }
    // The grab question currently presented (null before the first).
    const std::shared_ptr<ui::AlertPresenter>& alertController() const;

    // The grab button's action.
    void rushLive();

    // --- lifecycle
    void initUIView() override;

    // --- table
    long numberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) override;

protected:
    void didCreate() override;

private:
    void grabUnlessOwn();

    TaskInfo taskInfo_;
    std::optional<std::vector<std::vector<std::string>>> leftDatas_;
    std::optional<std::vector<std::vector<std::string>>> rightDatas_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Button> rushLiveButton_;
    std::shared_ptr<GrabTaskFlow> grabFlow_;
};

}  // namespace tasks
