#pragma once

// ChooseHostOptionsController: the want-order form's host choice ("想看主播"): two rows of 45
// points, "不限" and "我的关注". "不限" runs backBlock (the form's: pop this screen, forget the
// chosen host, reload); "我的关注" pushes a new ChooseHostViewController, which lists the
// followed users who are live and takes this screen out of the stack when one is picked. The
// form makes one options screen and pushes it again for every visit.
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/BaseViewController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

namespace tasks {

class ChooseHostOptionsController : public shell::BaseViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
    QV_VIEW_CLASS(ChooseHostOptionsController, shell::BaseViewController)

public:
    static constexpr const char* kBackgroundColor = "F7F7F7";
    static constexpr const char* kTitleColor = "282828";
    static constexpr const char* kCellId = "cellId";
    static constexpr double kRowHeight = 45;
    static constexpr double kFontSize = 14;
    static constexpr long kRowCount = 2;
    static constexpr long kAnyHostRow = 0;
    static constexpr long kFollowedRow = 1;

    static std::shared_ptr<ChooseHostOptionsController> initWithTitles(std::vector<std::string> titles,
                                                                       std::string title);
    ChooseHostOptionsController(std::vector<std::string> titles, std::string title);
    ~ChooseHostOptionsController() override;

    const std::vector<std::string>& datas() const { return datas_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    // Run by the first row, when set.
    std::function<void()> backBlock;

    // A row's tap.
    void chooseRow(long row);

    void initUIView() override;

    long numberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

private:
    std::vector<std::string> datas_;
    std::string title_;
    std::shared_ptr<ui::TableView> tableView_;
};

}  // namespace tasks
