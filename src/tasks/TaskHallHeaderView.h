#pragma once

// TaskHallHeaderView: the task hall's table header. Its upper 108 points are a banner of its
// own (bannerView with titleLabel and detailLabel, "悬赏大厅" and what the hall is for); loading
// adds the sort and channel strip (TaskHallHeaderViewBottom) as `bottom` at (0, 108, screen
// width, 43). The hall sets the header's height to 151 and draws the line under it.
//
// Built from the interface layout "TaskHallHeaderView" (registerLayout; load() registers it
// when the registration function has not); its outlets carry their names as accessibility
// ids. Main thread only.

#include <memory>

#include "ui/LayoutObject.h"
#include "ui/View.h"

namespace ui {
class Label;
}

namespace tasks {

class TaskHallHeaderViewBottom;

class TaskHallHeaderView : public ui::View, public ui::LayoutObject {
    QV_VIEW_CLASS(TaskHallHeaderView, ui::View)

public:
    static constexpr const char* kLayoutName = "TaskHallHeaderView";
    static constexpr double kBannerHeight = 108;
    static constexpr const char* kTitle = "悬赏大厅";
    static constexpr const char* kDetail = "发布你想看的直播，主播接单即刻开播";

    static void registerLayout();
    static void unregisterLayout();
    static std::shared_ptr<TaskHallHeaderView> load();

    explicit TaskHallHeaderView(const ui::Rect& frame = {});

    std::shared_ptr<ui::View> bannerView() const;
    std::shared_ptr<ui::Label> titleLabel() const;
    std::shared_ptr<ui::Label> detailLabel() const;
    const std::shared_ptr<TaskHallHeaderViewBottom>& bottom() const { return bottom_; }

    void awakeFromNib() override;

private:
    std::shared_ptr<TaskHallHeaderViewBottom> bottom_;
};

}  // namespace tasks
