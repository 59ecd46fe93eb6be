#pragma once

// EditBaseInfoViewController: edits one field of the signed-in user's profile, pushed by the
// own profile page with the row's title, which chooses the form:
//
//   "爱好"      type 0  one line, at most 20 characters, counter "还能输入%zd个字"     -> hoby
//   "昵称"      type 1  one line, at most 12 characters                              -> name
//   "签名"      type 2  one line, at most 30 characters, counter; title "个性签名"      -> signLine
//   "年龄/星座" type 3  the birth date sheet (CheckAgeActionSheet)   -> age, constellation, birth
//   "标签"      type 4  the tag editor, at most 8 tags; title "我的标签"     -> "/confined/setMyTags"
//
// (any other title is the signature's one-line form, as type 2). "取消" pops; "确定" saves: the
// text and birth forms through "/confined/editMyInfo" (the refreshed record stored by the
// client before success), the tags through "/confined/setMyTags". A save that succeeds toasts
// "修改资料成功" or "修改标签成功" and runs reloadTableViewBlock (false, or true for the tags),
// with which the page closes the editor; a failure toasts its message and the editor stays. One
// save at a time: "确定" sends nothing while a save is out. A save that succeeds after the editor
// has gone runs savedAfterCloseBlock instead.
//
// Text forms: lengths are UTF-16 units. A text over its limit is cut to the longest run of whole
// characters (an emoji, a flag, a letter with its marks) that fits, so no character is ever
// split; nothing is cut while an input method is composing (marked text), the cut comes with
// the edit that ends the composition. The counter shows the units left after the cut; its
// first text (the tip) stays until the first change. A text of spaces only is refused with
// "您还没有输入呢" and the keyboard goes.
//
// Tag form: the user's tags (UserTagView, from "/confined/getSettedTags"), then the system tags
// (SystemTagsView, "/confined/getSystemTags"), then the custom tag field (CustomTagsView), each
// loaded after the one before; a failure toasts and stops the chain there. addTag refuses a
// ninth tag ("最多选择8个标签") and a name already chosen ("标签"%@"已在你的标签内"). The save sends
// copies of the tags numbered 1..n in their order (the shared records are left as they are;
// a custom tag has no tagId); no tags: "标签为空" and nothing is sent.
//
// Its view is the interface layout "EditBaseInfoViewController" (outlets textField,
// placeholder, lineView, each also its view's accessibility id; the field's every change runs
// dealText:). Nothing is cancelled when it closes. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "models/profile/EditUserInfoRequestModel.h"
#include "models/shell/TagModel.h"
#include "shell/LayoutScreen.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/TextField.h"
#include "ui/TextFieldDelegate.h"
#include "widgets/CustomTagsView.h"
#include "widgets/SystemTagsView.h"
#include "widgets/UserTagView.h"

namespace profile {

class CheckAgeActionSheet;
struct SystemTagResponseModel;
class UserInfoViewModel;

class EditBaseInfoViewController : public shell::LayoutScreen<EditBaseInfoViewController>,
                                   public ui::TextFieldDelegate {
    QV_VIEW_CLASS(EditBaseInfoViewController, shell::BaseViewController)

public:
    static constexpr const char* kLayoutName = "EditBaseInfoViewController";
    // The forms.
    static constexpr std::int64_t kHobby = 0;
    static constexpr std::int64_t kNickname = 1;
    static constexpr std::int64_t kSignature = 2;
    static constexpr std::int64_t kBirth = 3;
    static constexpr std::int64_t kTags = 4;
    static constexpr const char* kHobbyTitle = "爱好";
    static constexpr const char* kNicknameTitle = "昵称";
    static constexpr const char* kSignatureTitle = "签名";
    static constexpr const char* kBirthTitle = "年龄/星座";
    static constexpr const char* kTagsTitle = "标签";
    static constexpr const char* kSignatureNavigationTitle = "个性签名";
    static constexpr const char* kTagsNavigationTitle = "我的标签";
    static constexpr std::size_t kHobbyLimit = 20;
    static constexpr std::size_t kNicknameLimit = 12;
    static constexpr std::size_t kSignatureLimit = 30;
    static constexpr const char* kHobbyTip = "还可以输入20个字";
    static constexpr const char* kNicknameTip = "好的名字可以让好友更容易记住你";
    static constexpr const char* kSignatureTip = "还可以输入30个字";
    static constexpr const char* kCounterFormat = "还能输入%zd个字";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kSaveTitle = "确定";
    static constexpr const char* kEmptyText = "您还没有输入呢";
    static constexpr const char* kSavedText = "修改资料成功";
    static constexpr const char* kTagsSavedText = "修改标签成功";
    static constexpr const char* kNoTagsText = "标签为空";
    static constexpr const char* kTooManyTagsText = "最多选择8个标签";
    static constexpr const char* kDuplicateTagFormat = "标签\"%@\"已在你的标签内";
    static constexpr const char* kAgeSuffix = "岁";
    static constexpr std::size_t kMaxTags = 8;
    // The tag form.
    static constexpr double kTagViewHeight = 160;
    static constexpr double kSystemTagsHeight = 250;
    static constexpr double kTagGap = 10;
    static ui::Color tagFormColor() { return ui::Color::rgb(0.8745, 0.8784, 0.8824); }

    // The editor for the row titled `title`, which becomes the screen's title (title()).
    static std::shared_ptr<EditBaseInfoViewController> initWithTitle(const std::string& title);
    explicit EditBaseInfoViewController(std::string title);

    // Registers the interface layout "EditBaseInfoViewController" (the registration function does).
    static void registerLayout();

    // The form of a title.
    static std::int64_t typeForTitle(const std::string& title);
    // The longest run of whole characters of `text` that fits `limit` UTF-16 units.
    static std::string cutText(const std::string& text, std::size_t limit);

    std::int64_t viewControllerType() const { return viewControllerType_; }

    // --- outlets of the text forms (null when the layout lacks them, or in the tag form)
    std::shared_ptr<ui::TextField> textField() const { return outlet<ui::TextField>("textField"); }
    std::shared_ptr<ui::Label> placeholder() const { return outlet<ui::Label>("placeholder"); }
    std::shared_ptr<ui::View> lineView() const { return outlet<ui::View>("lineView"); }

    // The birth form's latest values: age text ("%ld岁"), sign, date ("yyyy-MM-dd").
    const std::optional<std::string>& age() const { return age_; }
    const std::optional<std::string>& constellation() const { return constellation_; }
    const std::optional<std::string>& birth() const { return birth_; }
    const std::shared_ptr<CheckAgeActionSheet>& ageSheet() const { return ageSheet_; }

    // --- the tag form (null until loaded)
    const std::shared_ptr<UserInfoViewModel>& viewModel();
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<widgets::UserTagView>& tagView() const { return tagView_; }
    const std::shared_ptr<widgets::SystemTagsView>& systemTagsView() const { return systemTagsView_; }
    const std::shared_ptr<widgets::CustomTagsView>& customTagsView() const { return customTagsView_; }

    // Run after a successful save: true after the tags, false after the other forms.
    std::function<void(bool tagsChanged)> reloadTableViewBlock;
    // Run instead when a save succeeds after the editor has gone ("取消" while it was out): the
    // change is made, so whoever shows the profile shows it. The save holds the block, not the
    // editor.
    std::function<void(bool tagsChanged)> savedAfterCloseBlock;

    // Whether a save is out.
    bool isSaving() const { return saving_; }

    // --- actions
    void cancel();
    void changeUserInfo();
    void dealText(ui::TextField& field);
    void addTag(const std::shared_ptr<shell::TagModel>& tag);

    void initUIView() override;

private:
    void buildBirthForm();
    void buildTagForm();
    void onOwnTags(bool loaded);
    void loadSystemTags();
    void onSystemTags(const std::vector<SystemTagResponseModel>& categories);
    void loadCustomTagView();
    void onChainFailed(const std::optional<std::string>& message);
    void saveTags();
    void saveProfile(const EditUserInfoRequestModel& request);
    void onSaved(bool tags);
    // What a save's success runs: onSaved while the editor lives, else savedAfterCloseBlock.
    std::function<void()> savedBlock(bool tags);
    void onSaveFailed(const std::optional<std::string>& message);

    std::int64_t viewControllerType_ = kSignature;
    std::optional<std::string> age_;
    std::optional<std::string> constellation_;
    std::optional<std::string> birth_;
    std::shared_ptr<CheckAgeActionSheet> ageSheet_;
    std::shared_ptr<UserInfoViewModel> viewModel_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<widgets::UserTagView> tagView_;
    std::shared_ptr<widgets::SystemTagsView> systemTagsView_;
    std::shared_ptr<widgets::CustomTagsView> customTagsView_;
    bool saving_ = false;
};

}  // namespace profile
