#pragma once

// SettingViewController ("设置"): four QVSettingCell rows. Row 0 ("清理缓存") shows the size of
// the image loader's disk cache, read whenever the row is drawn; a tap asks "确定" / "取消" in a
// bottom sheet (widgets::RLKAlertView, the screen its target) that a background tap closes.
// "确定" (enterClear) clears the disk cache and then the memory cache under the waiting overlay,
// toasts "清除完成" and reloads, but only when the disk cache holds anything; either choice
// closes the sheet. Rows 1-3 push the black list (ScreenRegistry), the about page and the
// feedback form.
//
// Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shell/BaseViewController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "widgets/RLKAlertTarget.h"

namespace ui {
class AlertPresenter;
class TableView;
}  // namespace ui

namespace profile {

class SettingViewController : public shell::BaseViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public widgets::RLKAlertTarget {
    QV_VIEW_CLASS(SettingViewController, shell::BaseViewController)

public:
    static constexpr const char* kClassName = "SettingViewController";
    static constexpr const char* kTitle = "设置";
    static constexpr std::array<const char*, 4> kTitleArray{"清理缓存", "黑名单", "关于我们", "意见反馈"};
    static constexpr const char* kConfirmTitle = "确定";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kClearedText = "清除完成";

    static std::shared_ptr<SettingViewController> make() { return foundation::Object::create<SettingViewController>(); }

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    // The sheet last presented; null before the first.
    const std::shared_ptr<ui::AlertPresenter>& alertController() const { return alertController_; }

    // The image loader's disk cache, in bytes.
    static std::uint64_t diskCacheSize();

    // The sheet's operations.
    void enterClear();
    void cancel();
    const Actions& alertActions() const override { return actions_; }

    void initUIView() override;

    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(kTitleArray.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

protected:
    void didCreate() override;

private:
    void askToClear();

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::AlertPresenter> alertController_;
    Actions actions_;
};

}  // namespace profile
