#pragma once

// SendTaskAlert: the viewer's form for a new in-room task, as the room shows it (a bottom
// sheet the room sizes, through live::SendTaskAlertSeam): the title, the content and the reward
// (decimal pad; amtCount, when given, as its placeholder), "取消" and "发送".
//
// "发送" checks, in this order, and shows the first fault as a toast (3 s, bottom) on the view
// of the screen holding the form, or on the window without one:
//   1. an empty title        "请输入点播标题"
//   2. an empty content      "请输入点播内容"
//   3. an empty reward       "请输入奖励金额"
//   4. a reward that fails shell::StringUtil::checkTheAmount (a single 0 or 1 to 10 digits not
//      starting with 0, then at most a point and one or two digits)  "请输入正确的金额格式"
// Texts are taken as typed, blanks included. When all pass, enterAction (when set) gets a new
// SendTaskInRoom with title, content and rewardAmt; its roomId stays empty for the room to
// fill. "取消" calls cancelAction (when set). The form sends nothing and never closes itself.
//
// Built from the interface layout "SendTaskAlert" (registerLayout; load() registers it when the
// registration function has not); the outlets carry their names as accessibility ids; its
// parts follow whatever frame the room gives it. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "shell/RoomTaskFormPopup.h"
#include "ui/LayoutObject.h"

namespace ui {
class Button;
class TextField;
}  // namespace ui

namespace tasks {

class SendTaskAlert : public live::RoomTaskFormPopup, public ui::LayoutObject {
    QV_VIEW_CLASS(SendTaskAlert, live::RoomTaskFormPopup)

public:
    static constexpr const char* kLayoutName = "SendTaskAlert";
    static constexpr const char* kNoTitleText = "请输入点播标题";
    static constexpr const char* kNoContentText = "请输入点播内容";
    static constexpr const char* kNoRewardText = "请输入奖励金额";
    static constexpr const char* kBadRewardText = "请输入正确的金额格式";
    static constexpr const char* kBorderColor = "282828";
    static constexpr double kCornerRadius = 5;
    static constexpr double kBorderWidth = 1;

    static void registerLayout();
    static void unregisterLayout();
    static std::shared_ptr<SendTaskAlert> load();

    explicit SendTaskAlert(const ui::Rect& frame = {});

    std::shared_ptr<ui::TextField> titleTextField() const;
    std::shared_ptr<ui::TextField> contentTextField() const;
    std::shared_ptr<ui::TextField> rewardTextField() const;
    std::shared_ptr<ui::Button> cancelButton() const;
    std::shared_ptr<ui::Button> enterButton() const;

    const std::optional<std::string>& amtCount() const { return amtCount_; }
    void setAmtCount(const std::optional<std::string>& amount) override;

    // The first fault of the form as it stands, or none.
    std::optional<std::string> errorText() const;

    // The buttons' actions.
    void cancelButtonClick();
    void enterButtonClick();

    void awakeFromNib() override;
    void layoutSubviews() override;

private:
    std::optional<std::string> amtCount_;
};

}  // namespace tasks
