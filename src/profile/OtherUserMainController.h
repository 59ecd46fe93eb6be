#pragma once

// OtherUserMainController: another user's page, made with the user's id and pushed by whoever
// shows a user (the room's user card, the rank and charm lists, search, the follow, fans and
// black lists) through shell::OtherUserMainSeam, which the registration function fills.
//
// - The record is fetched once, when the view is built ("/confined/getUserData" with the id,
//   under the waiting overlay). A reply without a record (a refusal too) or a failed request
//   leaves the page without rows; a failure's message toasts.
// - The record fills the header (UserInfoHeaderView, its live-start reminder switch shown and
//   working, see there), the follow control ("取消关注" when the record says followed, else
//   "关注"), the black-list control ("已拉黑" and disabled when the IM black list holds the
//   user; a list that cannot be read changes nothing), then the rows of UserInfoRows from this
//   page's values: the account as the phone masked (characters 4 to 7 as "****"), the cover
//   (the avatar when the record's cover is missing or empty), nickname, "女" for gender 0 and
//   "男" otherwise, the tags, city, "%@/%@" of age and constellation ("未设置" when either is
//   missing), hobby, signature (missing or empty texts as ""), and the evaluation ["320", "%f"
//   of evaluateValue]. Rows do nothing when tapped; the header's avatar does nothing either.
// - Follow: refused for oneself ("自己不能关注自己"); otherwise "/confined/editFollowingStatus"
//   {targetId, action 0 when the control reads "取消关注", else 1}; success toasts "关注成功" /
//   "取消关注成功" and turns the title; a failure toasts its message. No login gate.
// - Private chat and black list pass the login gate and do nothing before the record (there is
//   no IM identifier yet). The chat opens through shell::ChatScreenSeam with the one-to-one
//   conversation of the record's txIdentifier (nothing without one). The black list adds the
//   identifier to the IM black list ("拉黑成功", then "已拉黑" disabled; a failure toasts the IM
//   client's text); the server is not told.
// - "举报" (the bar's right item): the login gate, refused for oneself ("您不能举报自己哦"),
//   then the report dialog (live::HintAlertView of type 7, centred, not closed by a tap
//   outside): "取消" closes it, "提交" sends "/confined/tipOff" {personId, reason as typed}.
//   Success toasts "举报成功" and closes the dialog the report came from (only that one);
//   a failure toasts and keeps it.
//
// Requests run to their end when the page goes; their answers need the page.
//
// Its view is the interface layout "OtherUserMainController" (registerLayout(), done by the
// registration function): the table "tableView" over a bar of the three controls
// "followButton", "privateButton" and "pushBlackButton" (actions followButtonAction:,
// privateButtonAction:, pushBlackButtonAction:). Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "models/shell/UserInfo.h"
#include "profile/UserInfoHeaderView.h"
#include "profile/UserInfoRows.h"
#include "shell/LayoutScreen.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class AlertPresenter;
class Button;
class TableView;
}  // namespace ui

namespace profile {

class OtherUserMainController : public shell::LayoutScreen<OtherUserMainController>,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public UserInfoHeaderViewDelegate {
    QV_VIEW_CLASS(OtherUserMainController, shell::BaseViewController)

public:
    static constexpr const char* kLayoutName = "OtherUserMainController";
    static constexpr const char* kClassName = "OtherUserMainController";
    static constexpr const char* kFollowTitle = "关注";
    static constexpr const char* kUnfollowTitle = "取消关注";
    static constexpr const char* kPrivateTitle = "私信";
    static constexpr const char* kBlackTitle = "拉黑";
    static constexpr const char* kBlackedTitle = "已拉黑";
    static constexpr const char* kReportTitle = "举报";
    static constexpr const char* kFollowedText = "关注成功";
    static constexpr const char* kUnfollowedText = "取消关注成功";
    static constexpr const char* kFollowSelfText = "自己不能关注自己";
    static constexpr const char* kBlackedText = "拉黑成功";
    static constexpr const char* kReportSelfText = "您不能举报自己哦";
    static constexpr const char* kReportedText = "举报成功";
    static constexpr const char* kReportCancel = "取消";
    static constexpr const char* kReportSubmit = "提交";
    static constexpr const char* kEvaluationCount = "320";
    static constexpr const char* kPhoneMask = "****";
    static constexpr double kBarHeight = 49;

    static std::shared_ptr<OtherUserMainController> initWithUserId(const std::string& userId) {
        return foundation::Object::create<OtherUserMainController>(userId);
    }
    explicit OtherUserMainController(std::string userId);

    static void registerLayout();

    const std::string& userId() const { return userId_; }
    // The shown user's record, once it has come.
    const std::optional<shell::UserInfo>& userInfo() const { return userInfo_; }
    const std::shared_ptr<UserInfoHeaderView>& headerView() const { return headerView_; }
    std::shared_ptr<ui::TableView> tableView() const;
    std::shared_ptr<ui::Button> followButton() const;
    std::shared_ptr<ui::Button> privateButton() const;
    std::shared_ptr<ui::Button> pushBlackButton() const;
    // The row values: one list per section once the record has come, none before.
    const UserInfoRows::Values& rightDatas() const { return rightDatas_; }
    // The report dialog last presented; null before the first.
    const std::shared_ptr<ui::AlertPresenter>& notiAlertController() const { return notiAlertController_; }

    // The values of the rows for a record.
    static UserInfoRows::Values valuesFor(const shell::UserInfo& record);
    // The phone as this page shows it: characters 4 to 7 become "****" (a shorter text has
    // "****" from its 4th character on; one of three characters or fewer shows as it is).
    static std::string maskedPhone(const std::string& phone);
    // The text, or "" for a missing one.
    static std::string chectStr(const std::optional<std::string>& text);

    void getUserData();
    void configWithUserInfo(const shell::UserInfo& info);
    void setupTableViewHeader();

    // --- the controls
    void followButtonAction();
    void privateButtonAction();
    void pushBlackButtonAction();
    void reportUser();

    void initUIView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    long numberOfSectionsInTableView(ui::TableView&) override { return static_cast<long>(rightDatas_.size()); }
    long numberOfRowsInSection(ui::TableView&, long section) override { return UserInfoRows::numberOfRows(section); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, long) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    // The table cannot be pulled down past its top.
    void scrollViewDidScroll(ui::ScrollView& scroll) override;

private:
    void onUserData(const std::optional<shell::UserInfo>& info);
    void onUserDataFailed(const std::optional<std::string>& message);
    void onFollowed(std::int64_t action);
    // The black-list control reads "已拉黑" and takes no taps.
    void showBlacked();
    void openChat();
    void addToBlackList();
    void showReport();
    void sendReport(const std::optional<std::string>& text, std::weak_ptr<ui::AlertPresenter> dialog);
    void onReported(const std::weak_ptr<ui::AlertPresenter>& dialog);

    std::string userId_;
    std::optional<shell::UserInfo> userInfo_;
    std::shared_ptr<UserInfoHeaderView> headerView_;
    UserInfoRows::Values rightDatas_;
    std::shared_ptr<ui::AlertPresenter> notiAlertController_;
};

}  // namespace profile
