#pragma once

// EditTaskViewController ("想看订单"): the form on which a signed-in viewer writes a want order
// and sends it either to the hall ("发布到想看大厅", `which` "2") or to host matching ("开始匹配",
// `which` "1", then MateHostViewController). The publish menu's right picture pushes it
// (shell::ScreenRegistry::kEditTask).
//
// Eight EditTaskCell rows (one identifier per row, 44 points under a 10-point header, in a table
// that does not scroll), each row's value mirrored into the form on every edit:
//   0 主播奖励   digits        rewardAmt      4 所属频道  channel button  channel
//   1 门票       digits        ticketAmt      5 Quenvox看主播  the host or "不限"; a tap: host options
//   2 Quenvox看主题 free text  taskTitle      6 主播性别  男 / 女          gender "1" / "0" ("1" first)
//   3 详细内容   free text     content        7 标签      chips            tags; a tap: tag chooser
// The host options screen and the tag chooser (want-order mode) are made on first use and kept
// for the life of the form, so the chooser keeps its choice. A host arrives as
// "SendTaskSelectHostSuccess" from the chooser (SelectHostNotice); only a pick made in the form's
// own navigation container counts. The channel row keeps the user's pick across reloads.
//
// Both buttons check first, in this order, and show the first fault as a 3-second toast at the
// bottom of the screen: title, content, ticket, reward (texts are not trimmed), two tags, then
// the amounts against StringUtil::checkTheAmount (ticket before reward). A press then builds a
// new CreateTaskOutroomRequest (isTrysee true, the hall never sends personId) and sends it under
// the waiting overlay; one request at a time, so a second press meanwhile sends nothing. The
// hall answers with a centre toast; matching pushes the matching screen with the new order's id
// and this very request as its model, also when the user left the form meanwhile (then on the
// container that held it), since the order is being matched whatever the form does. Every other
// end of a press (the hall's answer, an answer without an id, a refusal) shows its text on the
// window when the form has gone or is covered, so the outcome is never lost. A request that got
// no answer may have placed the order: the toast says "下单结果未知，请查看我的订单" (OrderSend)
// and the reward and ticket rows are emptied, so the same order is not sent again by one more
// tap; everything else stays.
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiTypes.h"
#include "models/browse/ChannelRequestModel.h"
#include "models/shell/TagModel.h"
#include "shell/BaseViewController.h"
#include "tasks/SelectHostNotice.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace foundation {
class Notification;
}

namespace ui {
class Button;
class TableView;
}  // namespace ui

namespace widgets {
class ChooseTagViewController;
}

namespace tasks {

class ChooseHostOptionsController;
struct CreateTaskOutroomRequest;

class EditTaskViewController : public shell::BaseViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
    QV_VIEW_CLASS(EditTaskViewController, shell::BaseViewController)

public:
    static constexpr const char* kTitle = "想看订单";
    static constexpr const char* kCellIdFormat = "cellId%zd%zd";
    static constexpr long kRowCount = 8;
    static constexpr double kRowHeight = 44;
    static constexpr double kHeaderHeight = 10;
    static constexpr double kTableHeight = kHeaderHeight + kRowHeight * kRowCount;
    // The rows.
    static constexpr long kRewardRow = 0;
    static constexpr long kTicketRow = 1;
    static constexpr long kTitleRow = 2;
    static constexpr long kContentRow = 3;
    static constexpr long kChannelRow = 4;
    static constexpr long kHostRow = 5;
    static constexpr long kGenderRow = 6;
    static constexpr long kTagsRow = 7;
    // The buttons and their container.
    static constexpr double kBottomHeight = 140;
    static constexpr double kButtonInset = 15;
    static constexpr double kButtonHeight = 40;
    static constexpr double kButtonCornerRadius = 5;
    static constexpr const char* kHallTitle = "发布到想看大厅";
    static constexpr const char* kMatchTitle = "开始匹配";
    // Host options.
    static constexpr const char* kAnyHost = "不限";
    static constexpr const char* kFollowedHosts = "我的关注";
    static constexpr const char* kHostOptionsTitle = "想看主播";
    // Gender codes.
    static constexpr const char* kMaleCode = "1";
    static constexpr const char* kFemaleCode = "0";
    // What goes to the server as `which`.
    static constexpr const char* kToHall = "2";
    static constexpr const char* kToMatching = "1";
    // Validation texts, in the order the checks run.
    static constexpr const char* kNoTitleText = "请输入一个标题";
    static constexpr const char* kNoContentText = "请输入内容";
    static constexpr const char* kNoTicketText = "请输入门票价格";
    static constexpr const char* kNoRewardText = "请输入主播奖励";
    static constexpr const char* kTwoTagsText = "请选择两个标签";
    static constexpr const char* kBadTicketText = "请输入正确的门票价格";
    static constexpr const char* kBadRewardText = "请输入正确的主播奖励";
    static constexpr std::size_t kTagCount = 2;
    // Answers.
    static constexpr const char* kPublishedText = "发布成功,已进入想看大厅";
    static constexpr const char* kPublishFailedText = "发布失败,请重试";
    static constexpr const char* kMatchFailedText = "匹配失败,请重试";

    // The host the order is meant for.
    using Host = SelectHostNotice::Host;

    // What the checks read.
    struct Values {
        std::optional<std::string> rewardAmt;
        std::optional<std::string> ticketAmt;
        std::optional<std::string> taskTitle;
        std::optional<std::string> content;
        std::size_t tagCount = 0;
    };
    // The first fault of `values`, none when the order may go.
    static std::optional<std::string> validationMessage(const Values& values);

    static std::shared_ptr<EditTaskViewController> make() {
        return foundation::Object::create<EditTaskViewController>();
    }
    EditTaskViewController();
    ~EditTaskViewController() override;

    // --- the form's values
    const std::optional<std::string>& rewardAmt() const { return values_.rewardAmt; }
    const std::optional<std::string>& ticketAmt() const { return values_.ticketAmt; }
    const std::optional<std::string>& taskTitle() const { return values_.taskTitle; }
    const std::optional<std::string>& content() const { return values_.content; }
    const std::optional<browse::ChannelRequestModel>& channel() const { return channel_; }
    const std::optional<Host>& selectHost() const { return selectHost_; }
    const std::string& gender() const { return gender_; }
    const std::vector<shell::TagModel>& tags() const { return tags_; }
    // Each row's titles and right-hand data.
    const std::vector<std::vector<std::string>>& leftDatas() const { return leftDatas_; }
    const std::vector<std::vector<std::string>>& rightDatas() const { return rightDatas_; }
    // Whether a press's request runs.
    bool isSending() const { return sending_; }
    // The request of the last press that was sent (null before one).
    const std::shared_ptr<CreateTaskOutroomRequest>& lastRequest() const { return lastRequest_; }

    // --- views and the screens it opens (null until made)
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Button>& hallButton() const { return hallButton_; }
    const std::shared_ptr<ui::Button>& matchButton() const { return matchButton_; }
    const std::shared_ptr<ChooseHostOptionsController>& hostOptions() const { return hostOptions_; }
    const std::shared_ptr<widgets::ChooseTagViewController>& tagChooser() const { return tagChooser_; }

    // --- actions
    void releaseShareHall();
    void startMatching();
    // The two rows that open a screen.
    void chooseHost();
    void chooseTags();

    void initUIView() override;

    long numberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, long) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

private:
    void buildButtons();
    void rebuildRightDatas();
    void selectHostSuccess(const foundation::Notification& notice);
    void clearHost();
    void tagsChosen(const std::vector<shell::TagModel>& tags);
    // Checks, shows the fault; true when the order may go.
    bool validate();
    std::shared_ptr<CreateTaskOutroomRequest> makeRequest(bool matching) const;
    // Sends `request` under the waiting overlay; `answered` gets the server's order id.
    void send(const std::shared_ptr<CreateTaskOutroomRequest>& request,
              std::function<void(const std::optional<std::string>&)> answered);
    void sendEnded();
    // The end of a press: the overlay goes and `text` shows on the form, or on the window when
    // the form has gone or is covered.
    static void report(const std::weak_ptr<EditTaskViewController>& weak, const std::optional<std::string>& text);
    // Empties the reward and ticket rows.
    void clearAmounts();

    Values values_;
    std::optional<browse::ChannelRequestModel> channel_;
    std::optional<Host> selectHost_;
    std::string gender_ = kMaleCode;
    std::vector<shell::TagModel> tags_;
    std::vector<std::vector<std::string>> leftDatas_;
    std::vector<std::vector<std::string>> rightDatas_;
    bool sending_ = false;
    std::shared_ptr<CreateTaskOutroomRequest> lastRequest_;

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::View> bottomView_;
    std::shared_ptr<ui::Button> hallButton_;
    std::shared_ptr<ui::Button> matchButton_;
    std::shared_ptr<ChooseHostOptionsController> hostOptions_;
    std::shared_ptr<widgets::ChooseTagViewController> tagChooser_;
};

}  // namespace tasks
