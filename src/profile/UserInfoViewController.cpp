/*
 * Runs the signed-in user's own profile page. Its table is built from the session's stored record
 * plus the tags its view model loads, and UserInfoRows lays out every row. The user edits fields
 * through a pushed editor, and changes the avatar or cover through a sheet, then a picker, an
 * upload and a profile edit. rightDatas_ caches the row values, and appearing, editor saves and
 * photo saves all rebuild it through getRightDataWithTags, which also reloads the table.
 * photoType_ and avatarImageView_ are set before the sheet shows and read by the picker callback,
 * and async callbacks hold the page weakly, doing nothing once it is gone.
 */
#include "profile/UserInfoViewController.h"

#include <utility>

#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/Format.h"
#include "models/profile/EditUserInfoRequestModel.h"
#include "models/shell/UserBase.h"
#include "profile/EditBaseInfoViewController.h"
#include "profile/UserInfoCell.h"
#include "shell/AppImageLoader.h"
#include "shell/ImageViewAvatar.h"
#include "ui/AlertPresenter.h"
#include "ui/Image.h"
#include "ui/ImagePickerController.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "webimage/WebImageLoader.h"
#include "widgets/ProfileLayout.h"
#include "widgets/RLKAlertView.h"
#include "widgets/UserInfoViewModel.h"

namespace profile {

namespace {

using Source = ui::ImagePickerController::SourceType;

// Falls back to a default-constructed UserInfo when no one is signed in, so callers always get a
// record to read instead of branching on a missing one.
shell::UserInfo storedRecord() {
    return shell::QVAPPSingleton::instance().currentLoginUserInfo().value_or(shell::UserInfo{});
}

// Picks the word naming the changed picture in messages: kCoverName only for kPhotoCover,
// kAvatarName for any other type.
const char* photoName(std::int64_t type) {
    return type == UserInfoViewController::kPhotoCover ? UserInfoViewController::kCoverName
                                                       : UserInfoViewController::kAvatarName;
}

}  // namespace

void UserInfoViewController::registerLayout() { ProfileLayout::registerTableLayout(kLayoutName); }

void UserInfoViewController::didCreate() {
    shell::LayoutScreen<UserInfoViewController>::didCreate();
    // These action names must match, by position, the names showTakeThotoMenu hands to the sheet
    // alongside its three titles.
    actions_ = {{"takePhoto", weakly(&UserInfoViewController::takePhoto)},
                {"getPhotoLib", weakly(&UserInfoViewController::getPhotoLib)},
                {"cancel", weakly(&UserInfoViewController::cancel)}};
    // The avatar tap remembers the tapped image view, so a picked picture can be shown in it and
    // the old avatar restored there on failure, and it marks the change as an avatar before
    // opening the sheet.
    auto self = weakSelf<UserInfoViewController>();
    // The avatar tap.
    userInfoHeaderViewHeaderViewClick = [self](UserInfoHeaderView&, const std::shared_ptr<ui::ImageView>& imageView) {
        auto page = self.lock();
        if (!page) return;
        page->avatarImageView_ = imageView;
        page->photoType_ = kPhotoAvatar;
        page->showTakeThotoMenu();
    };
}

void UserInfoViewController::teardown() {
    // The picker holds its delegate without owning it.
    if (auto picker = picker_.lock()) picker->setDelegate(nullptr);
    shell::LayoutScreen<UserInfoViewController>::teardown();
}

std::shared_ptr<ui::TableView> UserInfoViewController::tableView() const {
    return outlet<ui::TableView>("tableView");
}

const std::shared_ptr<UserInfoViewModel>& UserInfoViewController::viewModel() {
    // Created and registered once; later calls return the same model, so its tagsList survives
    // between loads and rebuilds.
    if (!viewModel_) {
        viewModel_ = foundation::Object::create<UserInfoViewModel>();
        registerVM(viewModel_);
    }
    return viewModel_;
}

// --- building -------------------------------------------------------------------------------

void UserInfoViewController::initUIView() {
    navigationItem()->setTitle(kTitle);
    view()->setBackgroundColor(ui::Color::white());
    if (auto table = tableView()) {
        table->setTableFooterView(ui::View::make(ui::Rect{}));
        table->setShowsVerticalScrollIndicator(false);
        table->setShowsHorizontalScrollIndicator(false);
        auto self = weakSelf<UserInfoViewController>();
        table->setDataSource(self);
        table->setTableDelegate(self);
    }
    // The header is built before the tags load; any row read until getTags answers goes through
    // rightDatas(), which builds the values with no tags.
    setupTableViewHeader();
    getTags();
}

void UserInfoViewController::setupTableViewHeader() {
    headerView_ = UserInfoHeaderView::load();
    if (!headerView_) return;
    headerView_->hiddenUpNoti(true);
    if (const auto& record = shell::QVAPPSingleton::instance().currentLoginUserInfo()) {
        headerView_->setUserInfo(*record);
    }
    // The header reaches the page only through this weak delegate, so it keeps no strong reference
    // to its page.
    headerView_->setDelegate(std::weak_ptr<UserInfoHeaderViewDelegate>(sharedSelf<UserInfoViewController>()));
    headerView_->setFrame({0, 0, ui::Screen::main().size().width, UserInfoHeaderView::kHeight});
    if (auto table = tableView()) table->setTableHeaderView(headerView_);
}

void UserInfoViewController::viewWillAppear(bool animated) {
    shell::LayoutScreen<UserInfoViewController>::viewWillAppear(animated);
    // The record may have changed while another screen covered this one.
    if (headerView_) showRecord();
}

void UserInfoViewController::showRecord() {
    const shell::UserInfo record = storedRecord();
    if (headerView_) {
        const auto& shown = headerView_->userInfo();
        // Compares only the fields the header shows, so a change elsewhere in the record, such as
        // a new signature, leaves the header untouched while the rows below still rebuild.
        const auto same = [&record](const shell::UserInfo& other) {
            return other.avatar == record.avatar && other.name == record.name && other.level == record.level &&
                   other.followingCount == record.followingCount && other.followerCount == record.followerCount &&
                   other.gender == record.gender && other.isRemained == record.isRemained;
        };
        // With no record in the header yet, it is set only when the session has one; otherwise
        // only when a compared field differs, which keeps a just-picked avatar in place while its
        // upload runs.
        if (!shown ? shell::QVAPPSingleton::instance().currentLoginUserInfo().has_value() : !same(*shown)) {
            headerView_->setUserInfo(record);
        }
    }
    // Rebuilds the rows with the tags already loaded, sending no new request.
    getRightDataWithTags(viewModel()->tagsList());
}

void UserInfoViewController::viewDidLayoutSubviews() {
    shell::LayoutScreen<UserInfoViewController>::viewDidLayoutSubviews();
    // Separators run the full width.
    if (auto table = tableView()) {
        table->setSeparatorInset({});
        table->setLayoutMargins({});
    }
}

// --- rows -----------------------------------------------------------------------------------

UserInfoRows::Values UserInfoViewController::valuesFor(const shell::UserInfo& record,
                                                        const widgets::TagRecords::List& tags) {
    // The record's own cover; its avatar only when it has no cover at all (an empty cover text
    // is kept, so the placeholder shows).
    const std::string cover = record.liveCoverUrl ? *record.liveCoverUrl : record.avatar.value_or("");
    // The account row shows the record's phone number, and the evaluation count is always
    // kEvaluationCount.
    return UserInfoRows::valuesFor(record, record.phone.value_or(""), cover, tags, kEvaluationCount);
}

const UserInfoRows::Values& UserInfoViewController::rightDatas() {
    // Built lazily with no tags when the table asks before getTags has answered;
    // getRightDataWithTags replaces it later.
    if (!rightDatas_) rightDatas_ = valuesFor(storedRecord(), {});
    return *rightDatas_;
}

void UserInfoViewController::getRightDataWithTags(const widgets::TagRecords::List& tags) {
    // Reads the session record again each time, so a change saved into the session shows once this
    // runs; the reload then asks cellForRowAtIndexPath for the visible rows again.
    rightDatas_ = valuesFor(storedRecord(), tags);
    if (auto table = tableView()) table->reloadData();
}

void UserInfoViewController::getTags() {
    // The waiting overlay is hidden again on success and on failure alike.
    showWaiting();
    shell::UserBase request;
    request.ownerId = storedRecord().userId;
    auto self = weakSelf<UserInfoViewController>();
    viewModel()->getSettedTags(
        request,
        [self](bool) {
            auto page = self.lock();
            if (!page) return;
            // The success flag is ignored: the rows are rebuilt with whatever tagsList now holds,
            // and only then is the overlay hidden.
            page->getRightDataWithTags(page->viewModel()->tagsList());
            page->hideWaiting();
        },
        [self](const std::optional<std::string>& message) {
            auto page = self.lock();
            if (!page) return;
            page->hideWaiting();
            // On failure the rows keep the tags they were last built with.
            page->showFailure(message);
        });
}

std::shared_ptr<ui::TableViewCell> UserInfoViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                const ui::IndexPath& path) {
    return UserInfoRows::cellForRow(table, path, rightDatas());
}

std::optional<double> UserInfoViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    // The height depends on the values because the tag row grows taller when it holds more than
    // four tags.
    return UserInfoRows::heightForRow(path, rightDatas());
}

std::optional<double> UserInfoViewController::heightForHeaderInSection(ui::TableView&, long) {
    return UserInfoRows::kSectionHeaderHeight;
}

std::shared_ptr<ui::View> UserInfoViewController::viewForHeaderInSection(ui::TableView&, long) {
    return UserInfoRows::sectionHeaderView();
}

void UserInfoViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) {
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

void UserInfoViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    // Deselects at once, so the row is not left highlighted when the user comes back from the
    // editor.
    table.deselectRow(path, true);
    // Only base-section rows react; achievement and evaluation rows do nothing when tapped.
    if (path.section != UserInfoRows::kBaseSection) return;
    switch (path.row) {
        case UserInfoRows::kNameRow:
        case UserInfoRows::kTagsRow:
        case UserInfoRows::kAgeRow:
        case UserInfoRows::kHobbyRow:
        case UserInfoRows::kSignatureRow:
            // The row title tells the editor which field to edit; the head row, account, gender
            // and area rows fall to default and do nothing.
            pushEditor(UserInfoRows::title(path));
            break;
        case UserInfoRows::kCoverRow:
            // photoType_ is set before the sheet opens, so the picker callback and upload treat
            // the picture as the cover.
            photoType_ = kPhotoCover;
            showTakeThotoMenu();
            break;
        default:
            break;
    }
}

void UserInfoViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    // Clamps any negative vertical offset back to 0, also zeroing the horizontal offset, so the
    // top edge never shows a pull-down gap.
    if (scroll.contentOffset().y < 0) scroll.setContentOffset({0, 0});
}

// --- the field editor -----------------------------------------------------------------------

void UserInfoViewController::pushEditor(const std::string& title) {
    auto nav = navigationController();
    if (!nav) return;
    auto editor = EditBaseInfoViewController::initWithTitle(title);
    // reloadTableViewBlock brings the page back to the top and refreshes; savedAfterCloseBlock
    // refreshes only, for a save that lands after the editor was left.
    editor->reloadTableViewBlock = weakly(&UserInfoViewController::editorSaved);
    editor->savedAfterCloseBlock = weakly(&UserInfoViewController::showSaved);
    nav->pushViewController(editor, true);
}

void UserInfoViewController::editorSaved(bool tagsChanged) {
    // Back to this page, however many screens lie above it; nothing to pop when it shows.
    if (auto nav = navigationController(); nav && nav->topViewController().get() != this) {
        nav->popToViewController(this, true);
    }
    showSaved(tagsChanged);
}

void UserInfoViewController::showSaved(bool tagsChanged) {
    // A tag save reloads the tags from the server, which then rebuilds the rows; any other save
    // rebuilds the header and rows from the session record.
    if (tagsChanged) {
        getTags();
    } else {
        showRecord();
    }
}

// --- the photo chain ------------------------------------------------------------------------

void UserInfoViewController::showTakeThotoMenu() {
    // Titles and action names pair by position: "拍照" runs takePhoto, "从相册中选择" getPhotoLib, "取消"
    // cancel.
    auto sheet = widgets::RLKAlertView::alertViewWithTitles(
        {kTakePhotoTitle, kPhotoLibraryTitle, kCancelTitle},
        {weakSelf<UserInfoViewController>(), {"takePhoto", "getPhotoLib", "cancel"}}, widgets::RLKAlertView::kSheet);
    // Kept in alertController_ so cancel can dismiss it; each new sheet replaces the previous
    // presenter.
    alertController_ = ui::AlertPresenter::make(sheet, ui::AlertPresenter::Style::ActionSheet, true);
    alertController_->present(sharedSelf<UserInfoViewController>(), true);
}

void UserInfoViewController::cancel() {
    if (alertController_) alertController_->dismiss(true);
}

void UserInfoViewController::takePhoto() {
    // Dismisses the sheet first, so it is gone before the picker or a failure message is shown.
    cancel();
    if (!ui::ImagePickerController::isSourceTypeAvailable(Source::Camera)) {
        showFailure(std::string(kNoCameraText));
        return;
    }
    presentPicker(Source::Camera);
}

void UserInfoViewController::getPhotoLib() {
    cancel();
    // The library is offered when either the photo library or the saved-photos album is available,
    // but the picker always opens on PhotoLibrary.
    if (!ui::ImagePickerController::isSourceTypeAvailable(Source::PhotoLibrary) &&
        !ui::ImagePickerController::isSourceTypeAvailable(Source::SavedPhotosAlbum)) {
        showFailure(std::string(kNoLibraryText));
        return;
    }
    presentPicker(Source::PhotoLibrary);
}

void UserInfoViewController::presentPicker(Source source) {
    auto picker = ui::ImagePickerController::make();
    picker->setSourceType(source);
    if (source == Source::PhotoLibrary) {
        // Only the library picker is limited to images; the camera keeps its default media types.
        picker->setMediaTypes({ui::ImagePickerController::kMediaTypeImage});
    }
    // The page is the delegate without being owned, so picker_ keeps a weak handle that teardown
    // uses to clear it.
    picker->setDelegate(this);
    picker_ = picker;
    presentViewController(picker, true);
}

void UserInfoViewController::imagePickerDidFinishPicking(ui::ImagePickerController& picker,
                                                         const ui::ImagePickerMediaInfo& info) {
    // Any non-image media is ignored, and the picker is simply dismissed.
    if (info.mediaType == ui::ImagePickerController::kMediaTypeImage) {
        // Uses the edited image only when the picker allowed editing; a null image uploads
        // nothing.
        const auto image = picker.allowsEditing() ? info.editedImage : info.originalImage;
        if (image) {
            const auto jpeg = image->jpegData(kJpegQuality);
            upLoadImageWithData(std::string(jpeg.begin(), jpeg.end()));
            // A cover pick leaves the header alone; the cover shows only when the rows are rebuilt
            // after a successful save.
            if (photoType_ == kPhotoAvatar && avatarImageView_) {
                // The record's avatar may still be on its way: it must not cover the picture.
                shell::AppImageLoader::shared()->cancelLoad(avatarImageView_.get());
                avatarImageView_->setImage(image);
            }
        }
    }
    picker.dismissViewController(true);
}

void UserInfoViewController::imagePickerDidCancel(ui::ImagePickerController& picker) {
    picker.dismissViewController(true);
}

void UserInfoViewController::upLoadImageWithData(const std::string& data) {
    showWaiting();
    // Captured now, so a later tap that changes photoType_ cannot alter which field this upload's
    // edit sets or which message its answers show.
    const std::int64_t type = photoType_;
    auto self = weakSelf<UserInfoViewController>();
    api::WebClient::sharedClient().uploadData(
        data, 0, {},
        // The edit goes out whether or not the page is still there: the picture is saved.
        [self, type](const std::string& url) {
            // The request carries only the one address; every other field stays unset.
            EditUserInfoRequestModel request;
            if (type == kPhotoCover) {
                request.coverUrl = url;
            } else {
                request.avatar = url;
            }
            api::WebClient::sharedClient().editUserProfile(
                request,
                [self, type](const api::Task&, bool) {
                    if (auto page = self.lock()) page->onPhotoSaved(type);
                },
                [self, type](const std::optional<std::string>& message) {
                    if (auto page = self.lock()) page->onPhotoFailed(type, message);
                });
        },
        [self, type](const std::optional<std::string>&) {
            if (auto page = self.lock()) {
                // The server's message is dropped here in favour of the fixed text, e.g.
                // "头像上传失败，请重新上传" for an avatar.
                page->onPhotoFailed(type, foundation::Format::format(kUploadFailedFormat, photoName(type)));
            }
        });
}

void UserInfoViewController::onPhotoSaved(std::int64_t type) {
    hideWaiting();
    // For example, kPhotoCover shows "修改直播封面成功".
    showSuccess(foundation::Format::format(kChangedFormat, photoName(type)));
    getRightDataWithTags(viewModel()->tagsList());
}

void UserInfoViewController::onPhotoFailed(std::int64_t type, const std::optional<std::string>& message) {
    hideWaiting();
    showFailure(message);
    // Only a failed avatar change restores a picture; a failed cover change just reports the
    // message.
    if (type == kPhotoAvatar) restoreAvatar();
}

void UserInfoViewController::restoreAvatar() {
    // Prefers the tapped image view, falls back to the header's own avatar view, and does nothing
    // when neither exists.
    auto avatar = avatarImageView_ ? avatarImageView_ : (headerView_ ? headerView_->avatarImage() : nullptr);
    // An empty address is passed when the session record has no avatar.
    if (avatar) shell::ImageViewAvatar::setHeaderNoCircle(avatar, storedRecord().avatar.value_or(""));
}

}  // namespace profile
