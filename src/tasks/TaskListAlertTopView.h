#pragma once

// TaskListAlertTopView: the tab bar of the host's in-room task list, 44 points high: the
// accepted orders ("已接单", acceptButton, tag 100), the orders waiting for the host's answer
// ("待处理", noAcceptButton, tag 101) and the hall ("任务大厅", taskHallButton, tag 102). The
// list opens on the accepted orders, whose tab starts in the theme colour. A tap colours
// every tab "2b2b2b" and the tapped one in the theme colour, then calls buttonClickBlock with
// the page index (the tag minus 100).
//
// Built from the interface layout "TaskListAlertTopView" (loaded with viewFromXib; load()
// registers it when the registration function has not); the outlets are weak and carry their
// names as accessibility ids. Main thread only.

#include <functional>
#include <memory>

#include "ui/LayoutObject.h"
#include "ui/View.h"

namespace ui {
class Button;
}

namespace tasks {

class TaskListAlertTopView : public ui::View, public ui::LayoutObject {
    QV_VIEW_CLASS(TaskListAlertTopView, ui::View)

public:
    static constexpr const char* kLayoutName = "TaskListAlertTopView";
    static constexpr double kHeight = 44;
    static constexpr long kFirstTag = 100;
    static constexpr const char* kIdleColor = "2b2b2b";
    static constexpr double kTitleSize = 14;

    static void registerLayout();
    static void unregisterLayout();
    static std::shared_ptr<TaskListAlertTopView> load();

    explicit TaskListAlertTopView(const ui::Rect& frame = {});

    std::shared_ptr<ui::Button> acceptButton() const;
    std::shared_ptr<ui::Button> noAcceptButton() const;
    std::shared_ptr<ui::Button> taskHallButton() const;

    std::function<void(long index)> buttonClickBlock;
    // The tabs' action.
    void buttonClick(ui::Button& sender);

    void awakeFromNib() override;
    void layoutSubviews() override;

private:
    // The tab's title in the theme colour, the others' in kIdleColor.
    void select(ui::Button& tab);
};

}  // namespace tasks
