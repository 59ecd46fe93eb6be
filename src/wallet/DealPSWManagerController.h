#pragma once

// DealPSWManagerController: the trade-password menu the security centre opens for a user who
// has a trade password (the registry's "DealPSWManagerController": make(), titled "交易密码管理"
// with the rows "重置交易密码" and "找回交易密码").
//
// One 45-pt row per title on a #F7F7F7 table without separators or scroll indicators: the
// title (14 pt, #282828) on white, a disclosure arrow, no selection style and a 0.5-pt line of
// RGB(223, 223, 223) along the bottom. Row 0 pushes a new QVResetDealPSWViewController, any
// other row a new QVFindBackDealPSWViewController (only while the menu is on top).
//
// Built in code (the table's id "tableView"). Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/BaseViewController.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace wallet {

class DealPSWManagerController : public shell::BaseViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
    QV_VIEW_CLASS(DealPSWManagerController, shell::BaseViewController)

public:
    static constexpr const char* kClassName = "DealPSWManagerController";
    static constexpr const char* kMenuTitle = "交易密码管理";
    static constexpr const char* kResetTitle = "重置交易密码";
    static constexpr const char* kFindBackTitle = "找回交易密码";
    static constexpr const char* kCellIdentifier = "DealPSWManagerCellId";
    static constexpr double kRowHeight = 45;
    static constexpr double kLineHeight = 0.5;
    static constexpr double kTitleFontSize = 14;

    static std::shared_ptr<DealPSWManagerController> initWithTitles(std::vector<std::string> titles,
                                                                    std::string title) {
        return foundation::Object::create<DealPSWManagerController>(std::move(titles), std::move(title));
    }
    // The menu of the security centre.
    static std::shared_ptr<DealPSWManagerController> make() {
        return initWithTitles({kResetTitle, kFindBackTitle}, kMenuTitle);
    }

    DealPSWManagerController(std::vector<std::string> titles, std::string title);

    std::string className() const override { return kClassName; }

    const std::vector<std::string>& datas() const { return datas_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    void initUIView() override;

    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(datas_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

private:
    std::vector<std::string> datas_;
    std::string title_;
    std::shared_ptr<ui::TableView> tableView_;
};

}  // namespace wallet
