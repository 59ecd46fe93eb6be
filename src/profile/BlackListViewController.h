#pragma once

// BlackListViewController ("黑名单"): the users the signed-in user has blocked, pushed by the
// settings (the screen registry's "BlackListViewController"). The list is the IM client's
// black list as server profiles (shell::ImClientExtension::getBlackList); nothing is kept here.
//
// - Each time the screen has appeared its pull-to-refresh header starts, which reads the list
//   under the waiting overlay: the rows are replaced; a list that cannot be read toasts
//   "加载失败" and the rows stay. Only the latest read lands.
// - Rows are 65-pt FansCell rows (setUserInfo: level, name, sign line, "解除拉黑"). A row tap
//   opens the user's page (shell::OtherUserMainSeam).
// - "解除拉黑" keeps the row's record and asks in a centred card (widgets::RLKAlertView of type
//   kCard whose target is this screen: "是否确定解除拉黑?", "取消", "解除拉黑"), which a tap
//   outside does not close. "取消" (cancel) closes it; "解除拉黑" (enterDelete) closes it, then
//   takes the record's IM identifier off the black list: success deletes that user's rows from
//   the list as it is then (a read may have replaced it meanwhile), a failure toasts "删除失败"
//   and the rows stay.
//
// Its view is the interface layout "BlackListViewController" (outlet tableView). Main thread
// only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/shell/UserBaseInfo.h"
#include "shell/LayoutScreen.h"
#include "ui/IndexPath.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "widgets/RLKAlertTarget.h"

namespace ui {
class AlertPresenter;
class RefreshControl;
class TableView;
}  // namespace ui

namespace profile {

class BlackListViewController : public shell::LayoutScreen<BlackListViewController>,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public widgets::RLKAlertTarget {
    QV_VIEW_CLASS(BlackListViewController, shell::BaseViewController)

public:
    static constexpr const char* kLayoutName = "BlackListViewController";
    static constexpr const char* kClassName = "BlackListViewController";
    static constexpr const char* kTitle = "黑名单";
    static constexpr const char* kCellId = "FansTableViewCell";
    static constexpr const char* kLoadFailedText = "加载失败";
    static constexpr const char* kDeleteFailedText = "删除失败";
    static constexpr const char* kQuestion = "是否确定解除拉黑?";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kUnblockTitle = "解除拉黑";

    static std::shared_ptr<BlackListViewController> make() {
        return foundation::Object::create<BlackListViewController>();
    }

    static void registerLayout();

    std::shared_ptr<ui::TableView> tableView() const;
    const std::vector<shell::UserBaseInfo>& datas() const { return datas_; }
    const std::shared_ptr<ui::RefreshControl>& refreshHeader() const { return refreshHeader_; }
    // The record and row whose button was tapped last.
    const std::optional<shell::UserBaseInfo>& selectBaseInfo() const { return selectBaseInfo_; }
    const std::optional<ui::IndexPath>& selectIndexPath() const { return selectIndexPath_; }
    // The confirmation last presented; null before the first.
    const std::shared_ptr<ui::AlertPresenter>& alertController() const { return alertController_; }

    // Reads the black list.
    void loadData();
    // The confirmation's operations.
    void cancel();
    void enterDelete();
    const Actions& alertActions() const override { return actions_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(datas_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

protected:
    void didCreate() override;

private:
    void onLoaded(std::uint64_t serial, std::vector<shell::UserBaseInfo> profiles);
    void onLoadFailed(std::uint64_t serial);
    void askToUnblock(const shell::UserBaseInfo& record);
    void onUnblocked(const std::string& identifier);

    std::vector<shell::UserBaseInfo> datas_;
    std::uint64_t loadSerial_ = 0;
    std::optional<shell::UserBaseInfo> selectBaseInfo_;
    std::optional<ui::IndexPath> selectIndexPath_;
    std::shared_ptr<ui::AlertPresenter> alertController_;
    std::shared_ptr<ui::RefreshControl> refreshHeader_;
    Actions actions_;
};

}  // namespace profile
