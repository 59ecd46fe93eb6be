#pragma once

// UserInfoViewController: the signed-in user's own profile page, pushed by the Mine tab (the
// screen registry's "UserInfoViewController"). The header (UserInfoHeaderView, its reminder
// hidden) and the rows of UserInfoRows, built from the session's stored record and the user's
// tags ("/confined/getSettedTags" through UserInfoViewModel, under the waiting overlay).
//
// - Values: the account, the cover (the record's liveCoverUrl; the avatar when the record has
//   none; "" when it has neither, and an empty cover text stays empty, so the placeholder
//   shows), nickname, "女" for gender 0 and "男" for any other, the tags, city, "%@/%@" of age
//   and constellation ("未设置" when either is missing), hobby, signature (a missing text shows
//   as ""), and the evaluation ["0", "%f" of evaluateValue]. Rows read before the tags have come
//   show no tags.
// - The nickname, tag, age/constellation, hobby and signature rows push the field editor
//   (EditBaseInfoViewController); a save there closes it and shows the rows again: the tags
//   loaded again after a tag save, the rows rebuilt from the refreshed record otherwise. A save
//   that lands after the editor was left ("取消") does the same without closing anything.
// - Header and rows show the session's record as it stands whenever the page appears (the
//   header is set again only when a value it shows has changed, so a picked avatar waiting for
//   its upload stays).
// - The avatar (a tap on the header's) and the live cover (its row) are changed from a sheet
//   ("拍照", "从相册中选择", "取消"): the picker, the picture as JPEG at quality 1, the cloud upload
//   (type 0) and then an edit holding only "avatar" or only "coverUrl" with the uploaded address,
//   under the waiting overlay, which is hidden again however it ends. Success: "修改%@成功" with
//   "头像" or "直播封面", the rows rebuilt. A failed upload: "%@上传失败，请重新上传"; a refused
//   or failed edit: its message. The header shows a picked avatar at once, and the session
//   record's avatar again once the change has failed. The edit is sent also when the page was
//   closed during the upload (the picture was the user's choice); only the page's answers to
//   it are dropped then.
//
// Its view is the interface layout "UserInfoViewController" (registerLayout(), done by the
// registration function): one table, outlet "tableView". Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "profile/UserInfoHeaderView.h"
#include "profile/UserInfoRows.h"
#include "shell/LayoutScreen.h"
#include "ui/ImagePickerController.h"
#include "ui/ImagePickerDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "widgets/RLKAlertTarget.h"

namespace ui {
class AlertPresenter;
class ImageView;
class TableView;
}  // namespace ui

namespace profile {

class UserInfoViewModel;

class UserInfoViewController : public shell::LayoutScreen<UserInfoViewController>,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public UserInfoHeaderViewDelegate,
                               public widgets::RLKAlertTarget,
                               public ui::ImagePickerDelegate {
    QV_VIEW_CLASS(UserInfoViewController, shell::BaseViewController)

public:
    static constexpr const char* kLayoutName = "UserInfoViewController";
    static constexpr const char* kClassName = "UserInfoViewController";
    static constexpr const char* kTitle = "个人资料";
    static constexpr const char* kEvaluationCount = "0";
    // The photo menu.
    static constexpr const char* kTakePhotoTitle = "拍照";
    static constexpr const char* kPhotoLibraryTitle = "从相册中选择";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kNoCameraText = "设备不支持相机";
    static constexpr const char* kNoLibraryText = "设备不支持相册或者图库";
    static constexpr const char* kChangedFormat = "修改%@成功";
    static constexpr const char* kUploadFailedFormat = "%@上传失败，请重新上传";
    static constexpr const char* kAvatarName = "头像";
    static constexpr const char* kCoverName = "直播封面";
    static constexpr double kJpegQuality = 1.0;
    // photoType: the picture being changed.
    static constexpr std::int64_t kPhotoAvatar = 0;
    static constexpr std::int64_t kPhotoCover = 1;

    static std::shared_ptr<UserInfoViewController> make() {
        return foundation::Object::create<UserInfoViewController>();
    }

    // Registers the interface layout "UserInfoViewController" (the registration function does).
    static void registerLayout();

    std::shared_ptr<ui::TableView> tableView() const;
    const std::shared_ptr<UserInfoHeaderView>& headerView() const { return headerView_; }
    // The view model, made on first use.
    const std::shared_ptr<UserInfoViewModel>& viewModel();
    // The row values; built with no tags when read before any were loaded.
    const UserInfoRows::Values& rightDatas();
    std::int64_t photoType() const { return photoType_; }
    // The header's avatar picture while the avatar is changed.
    const std::shared_ptr<ui::ImageView>& avatarImageView() const { return avatarImageView_; }
    // The photo menu last presented; null before the first.
    const std::shared_ptr<ui::AlertPresenter>& alertController() const { return alertController_; }

    // The values of the rows for the session's record and `tags`.
    static UserInfoRows::Values valuesFor(const shell::UserInfo& record, const widgets::TagRecords::List& tags);

    // Loads the user's tags, then shows the rows with them.
    void getTags();
    // Rebuilds the rows from the session's record and `tags`, and reloads the table.
    void getRightDataWithTags(const widgets::TagRecords::List& tags);
    void setupTableViewHeader();

    // --- the photo chain
    void showTakeThotoMenu();
    void takePhoto();
    void getPhotoLib();
    void cancel();
    void upLoadImageWithData(const std::string& data);
    const Actions& alertActions() const override { return actions_; }
    void imagePickerDidFinishPicking(ui::ImagePickerController& picker, const ui::ImagePickerMediaInfo& info) override;
    void imagePickerDidCancel(ui::ImagePickerController& picker) override;

    void initUIView() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    long numberOfSectionsInTableView(ui::TableView&) override { return UserInfoRows::kSections; }
    long numberOfRowsInSection(ui::TableView&, long section) override { return UserInfoRows::numberOfRows(section); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, long) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    // The table cannot be pulled down past its top.
    void scrollViewDidScroll(ui::ScrollView& scroll) override;

protected:
    void didCreate() override;
    void teardown() override;

private:
    void pushEditor(const std::string& title);
    // After a save in the editor: back to this page, then the rows again.
    void editorSaved(bool tagsChanged);
    // The session's record in the header (when what it shows has changed) and the rows.
    void showRecord();
    // The rows and header after a save: the tags loaded again, or the record shown.
    void showSaved(bool tagsChanged);
    void presentPicker(ui::ImagePickerController::SourceType source);
    void onPhotoSaved(std::int64_t type);
    void onPhotoFailed(std::int64_t type, const std::optional<std::string>& message);
    // The header shows the session record's avatar again.
    void restoreAvatar();

    std::shared_ptr<UserInfoHeaderView> headerView_;
    std::shared_ptr<UserInfoViewModel> viewModel_;
    std::optional<UserInfoRows::Values> rightDatas_;
    std::int64_t photoType_ = kPhotoAvatar;
    std::shared_ptr<ui::ImageView> avatarImageView_;
    std::shared_ptr<ui::AlertPresenter> alertController_;
    std::weak_ptr<ui::ImagePickerController> picker_;
    Actions actions_;
};

}  // namespace profile
