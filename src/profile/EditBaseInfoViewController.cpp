/*
 * The editor that changes one field of the signed-in user's profile. initUIView turns the title
 * into a form type and builds one of three forms: a text form from the registered layout, the
 * birth sheet, or the tag form. The tag form loads in a chain: own tags, then system tags, then
 * the custom tag field, each step started by the success of the one before. changeUserInfo picks
 * the save path. saving_ blocks a second save until onSaved or onSaveFailed clears it. savedBlock
 * holds the editor weakly, so a save that ends after the editor has gone runs
 * savedAfterCloseBlock.
 */
#include "profile/EditBaseInfoViewController.h"

#include <algorithm>
#include <utility>

#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/Format.h"
#include "foundation/Utf16.h"
#include "models/profile/CurrentTagsRequestModel.h"
#include "models/profile/SystemTagResponseModel.h"
#include "models/shell/UserBase.h"
#include "profile/CheckAgeActionSheet.h"
#include "shell/StringUtil.h"
#include "ui/BarButtonItem.h"
#include "ui/Font.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutRegistry.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "widgets/ProfileLayout.h"
#include "widgets/TagRecords.h"
#include "widgets/UserInfoViewModel.h"

namespace profile {

namespace {

using foundation::Utf16;

// Layout of the text form: the field spans y 20 to 60, the 1-point line sits at y 60, and the
// 20-point tip starts at y 68.
constexpr double kMargin = 15;
constexpr double kFieldTop = 20;
constexpr double kFieldHeight = 40;
constexpr double kTipHeight = 20;

// Callers fall back to an empty UserInfo, or leave ownerId unset, when no record is stored.
std::optional<shell::UserInfo> storedRecord() { return shell::QVAPPSingleton::instance().currentLoginUserInfo(); }

// Any type other than hobby or nickname gets the signature limit of 30; dealText calls this only
// for types 0 to 2.
std::size_t limitOf(std::int64_t type) {
    switch (type) {
        case EditBaseInfoViewController::kHobby:
            return EditBaseInfoViewController::kHobbyLimit;
        case EditBaseInfoViewController::kNickname:
            return EditBaseInfoViewController::kNicknameLimit;
        default:
            return EditBaseInfoViewController::kSignatureLimit;
    }
}

}  // namespace

// The title goes to the constructor, which makes it the screen's title.
std::shared_ptr<EditBaseInfoViewController> EditBaseInfoViewController::initWithTitle(const std::string& title) {
    return foundation::Object::create<EditBaseInfoViewController>(title);
}

EditBaseInfoViewController::EditBaseInfoViewController(std::string title) {
    setTitle(std::move(title));
    // Binds the action name that the layout attaches to the field's EditingChanged event; controls
    // that are not text fields are ignored.
    defineAction("dealText:", [this](ui::Control& control) {
        if (auto* field = dynamic_cast<ui::TextField*>(&control)) dealText(*field);
    });
}

void EditBaseInfoViewController::registerLayout() {
    // Builds the root at screen bounds; inner views are the screen width minus 30 wide, e.g. 345
    // on a 375-point screen. The outlet names are the ones textField(), placeholder() and
    // lineView() look up.
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto root = b.topLevel(ui::View::make(ui::Screen::main().bounds()));
        root->setBackgroundColor(ui::Color::white());
        const double width = ui::Screen::main().size().width - 2 * kMargin;

        auto field = ui::TextField::make({kMargin, kFieldTop, width, kFieldHeight});
        field->setFont(ui::Font::systemFont(15));
        field->setTextColor(ui::Color::white(0.2));
        field->setAutoresizingMask(ui::View::FlexibleWidth);
        root->addSubview(field);
        b.namedOutlet("textField", field);
        b.action(field, ui::ControlEvent::EditingChanged, "dealText:");

        auto line = ui::View::make(ui::Rect{kMargin, kFieldTop + kFieldHeight, width, 1});
        line->setBackgroundColor(ui::Color::white(0.85));
        line->setAutoresizingMask(ui::View::FlexibleWidth);
        root->addSubview(line);
        b.namedOutlet("lineView", line);

        auto tip = ProfileLayout::label("", ui::Font::systemFont(13), ui::Color::white(0.6), ui::TextAlignment::Left);
        tip->setFrame({kMargin, kFieldTop + kFieldHeight + 8, width, kTipHeight});
        root->addSubview(tip);
        b.namedOutlet("placeholder", tip);
    });
}

// Exact string match; every other title, "签名" included, maps to kSignature.
std::int64_t EditBaseInfoViewController::typeForTitle(const std::string& title) {
    if (title == kHobbyTitle) return kHobby;
    if (title == kNicknameTitle) return kNickname;
    if (title == kBirthTitle) return kBirth;
    if (title == kTagsTitle) return kTags;
    return kSignature;
}

// A text that fits is returned as is. Example: limit 12, with eleven letters and then a two-unit
// emoji, makes 13 units, so only the eleven letters are kept.
std::string EditBaseInfoViewController::cutText(const std::string& text, std::size_t limit) {
    if (Utf16::length(text) <= limit) return text;
    return Utf16::prefixKeepingCharacters(text, limit);
}

// Created on first use; the returned reference is the member itself.
const std::shared_ptr<UserInfoViewModel>& EditBaseInfoViewController::viewModel() {
    if (!viewModel_) viewModel_ = foundation::Object::create<UserInfoViewModel>();
    return viewModel_;
}

// --- building -------------------------------------------------------------------------------

void EditBaseInfoViewController::initUIView() {
    // The bar button closures hold the editor weakly; a tap after it has gone does nothing.
    auto self = weakSelf<EditBaseInfoViewController>();
    auto field = textField();
    if (field) field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(sharedSelf<EditBaseInfoViewController>()));
    navigationItem()->setLeftBarButtonItem(
        ui::BarButtonItem::withTitle(kCancelTitle, ui::BarButtonItem::Style::Plain, [self](ui::BarButtonItem&) {
            if (auto editor = self.lock()) editor->cancel();
        }));
    navigationItem()->setRightBarButtonItem(
        ui::BarButtonItem::withTitle(kSaveTitle, ui::BarButtonItem::Style::Plain, [self](ui::BarButtonItem&) {
            if (auto editor = self.lock()) editor->changeUserInfo();
        }));

    // The type must be set before the switch below and before dealText runs. Hobby and nickname
    // get their own tips; every other type gets the signature tip, which the birth and tag forms
    // hide or remove anyway.
    viewControllerType_ = typeForTitle(title());
    if (auto tip = placeholder()) {
        tip->setText(viewControllerType_ == kHobby      ? kHobbyTip
                     : viewControllerType_ == kNickname ? kNicknameTip
                                                        : kSignatureTip);
    }
    const auto record = storedRecord().value_or(shell::UserInfo{});
    switch (viewControllerType_) {
        case kHobby:
            if (field) field->setText(record.hobby.value_or(""));
            break;
        case kNickname:
            if (field) field->setText(record.name.value_or(""));
            break;
        case kBirth:
            buildBirthForm();
            break;
        case kTags:
            buildTagForm();
            break;
        default:
            // Only the exact signature title is renamed; other unknown titles keep their own.
            if (title() == kSignatureTitle) navigationItem()->setTitle(kSignatureNavigationTitle);
            if (field) field->setText(record.sigLine.value_or(""));
            break;
    }
}

// The three text-form outlets are hidden; the placeholder label converts to a plain view pointer
// for the list.
void EditBaseInfoViewController::buildBirthForm() {
    for (const std::shared_ptr<ui::View>& part :
         {std::shared_ptr<ui::View>(textField()), std::shared_ptr<ui::View>(placeholder()), lineView()}) {
        if (part) part->setHidden(true);
    }
    auto self = weakSelf<EditBaseInfoViewController>();
    ageSheet_ = CheckAgeActionSheet::showToView(
        view(), [self](const std::string& age, const std::string& constellation, const std::string& birth) {
            auto editor = self.lock();
            if (!editor) return;
            editor->age_ = age;
            editor->constellation_ = constellation;
            editor->birth_ = birth;
        });
}

// --- text forms -----------------------------------------------------------------------------

void EditBaseInfoViewController::dealText(ui::TextField& field) {
    // Only the three text forms (types 0 to 2) react; the birth and tag forms return.
    if (viewControllerType_ > kSignature) return;
    // An input method still composing: its letters are not the text yet.
    if (field.markedTextRange()) return;
    const std::size_t limit = limitOf(viewControllerType_);
    const std::string cut = cutText(field.text(), limit);
    // The field is written back only when the cut changed it.
    if (cut != field.text()) field.setText(cut);
    // The nickname form has no counter; its tip stays.
    if (viewControllerType_ == kNickname) return;
    // Taking the minimum keeps limit minus used from wrapping. For example, 7 units in the hobby
    // form shows "还能输入13个字".
    const std::size_t used = std::min(field.textLength(), limit);
    if (auto tip = placeholder()) tip->setText(foundation::Format::format(kCounterFormat, limit - used));
}

// --- tag form -------------------------------------------------------------------------------

void EditBaseInfoViewController::buildTagForm() {
    const auto root = view();
    root->setBackgroundColor(tagFormColor());
    navigationItem()->setTitle(kTagsNavigationTitle);
    // The list is copied first because removeFromSuperview changes the root's subviews while the
    // loop walks them.
    const std::vector<std::shared_ptr<ui::View>> parts = root->subviews();
    for (const auto& part : parts) part->removeFromSuperview();
    root->setClipsToBounds(false);

    const ui::Size screen = ui::Screen::main().size();
    // The scroll view is the screen height minus 64.
    scrollView_ = ui::ScrollView::make(ui::Rect{0, 0, screen.width, screen.height - 64});
    scrollView_->setBackgroundColor(tagFormColor());
    scrollView_->setAccessibilityIdentifier("tagScrollView");
    root->addSubview(scrollView_);

    // The waiting indicator stays up until onOwnTags or onChainFailed hides it.
    showWaiting();
    shell::UserBase request;
    const auto record = storedRecord();
    if (record) request.ownerId = record->userId;
    // Success continues in onOwnTags and failure in onChainFailed.
    viewModel()->getSettedTags(request, weakly(&EditBaseInfoViewController::onOwnTags),
                               weakly(&EditBaseInfoViewController::onChainFailed));
}

// The flag is not read. The waiting indicator is hidden right after the system tags are requested,
// not when they arrive.
void EditBaseInfoViewController::onOwnTags(bool) {
    tagView_ = widgets::UserTagView::make({0, 0, ui::Screen::main().size().width, kTagViewHeight});
    tagView_->setAccessibilityIdentifier("userTagView");
    tagView_->setUserTags(viewModel()->tagsList());
    scrollView_->addSubview(tagView_);
    loadSystemTags();
    hideWaiting();
}

// This is the failure handler for every step of the chain. It hides the waiting indicator and
// shows the toast; the steps after the failed one never start.
void EditBaseInfoViewController::onChainFailed(const std::optional<std::string>& message) {
    hideWaiting();
    showFailure(message);
}

void EditBaseInfoViewController::loadSystemTags() {
    auto self = weakSelf<EditBaseInfoViewController>();
    api::WebClient::sharedClient().getSystemTags(
        [self](const api::Task&, const std::vector<SystemTagResponseModel>& categories) {
            if (auto editor = self.lock()) editor->onSystemTags(categories);
        },
        weakly(&EditBaseInfoViewController::onChainFailed));
}

void EditBaseInfoViewController::onSystemTags(const std::vector<SystemTagResponseModel>& categories) {
    const double width = ui::Screen::main().size().width;
    // The system tags sit 10 below the user tags, e.g. at y 170 under the 160-tall tag view. Taps
    // on them go to addTag.
    systemTagsView_ = widgets::SystemTagsView::make(
        {0, tagView_->frame().height() + kTagGap, width, kSystemTagsHeight});
    systemTagsView_->setAccessibilityIdentifier("systemTagsView");
    scrollView_->addSubview(systemTagsView_);
    systemTagsView_->setSystemTags(categories, weakly(&EditBaseInfoViewController::addTag));
    loadCustomTagView();
}

void EditBaseInfoViewController::loadCustomTagView() {
    customTagsView_ = widgets::CustomTagsView::load();
    // When load returns null, the form ends without a custom field and the scroll view's content
    // size is never set.
    if (!customTagsView_) return;
    const double width = ui::Screen::main().size().width;
    customTagsView_->setFrame(
        {0, systemTagsView_->frame().maxY() + kTagGap, width, widgets::CustomTagsView::kHeight});
    customTagsView_->setAccessibilityIdentifier("customTagsView");
    scrollView_->addSubview(customTagsView_);
    auto self = weakSelf<EditBaseInfoViewController>();
    customTagsView_->setCustomTagBlock([self](const std::string& text, std::int64_t code) {
        auto editor = self.lock();
        if (!editor) return;
        // Any code other than Accepted treats the text as the error to show.
        if (code != widgets::CustomTagsView::Accepted) {
            editor->showFailure(text);
            return;
        }
        auto tag = std::make_shared<shell::TagModel>();
        tag->tagName = text;
        editor->addTag(tag);
    });
    // The content height is the three views plus two gaps, e.g. 160 + 20 + 250 + the custom
    // field's kHeight.
    scrollView_->setContentSize({width, tagView_->frame().height() + 2 * kTagGap +
                                            customTagsView_->frame().height() + systemTagsView_->frame().height()});
}

void EditBaseInfoViewController::addTag(const std::shared_ptr<shell::TagModel>& tag) {
    // A null tag, or a tag view not yet loaded, is ignored.
    if (!tag || !tagView_) return;
    widgets::TagRecords::List tags = tagView_->currentTags();
    // The count is checked before duplicates, so with 8 held even a repeated name gets the
    // too-many toast.
    if (tags.size() >= kMaxTags) {
        showFailure(std::string(kTooManyTagsText));
        return;
    }
    const std::string name = tag->tagName.value_or("");
    const bool chosen = std::any_of(tags.begin(), tags.end(), [&name](const widgets::TagRecords::Record& held) {
        // Null records never match; a missing name compares as "".
        return held && held->tagName.value_or("") == name;
    });
    if (chosen) {
        showFailure(foundation::Format::format(kDuplicateTagFormat, name));
        return;
    }
    tags.push_back(tag);
    // The grown copy replaces the view's list.
    tagView_->setUserTags(std::move(tags));
}

// --- saving ---------------------------------------------------------------------------------

void EditBaseInfoViewController::cancel() {
    // The pop does not stop a save that is out.
    if (auto nav = navigationController()) nav->popViewController(true);
}

void EditBaseInfoViewController::changeUserInfo() {
    // While a save is out, the tap sends nothing.
    if (saving_) return;
    if (viewControllerType_ == kTags) {
        saveTags();
        return;
    }
    EditUserInfoRequestModel request;
    if (viewControllerType_ == kBirth) {
        // Without both an age and a sign, the request still goes, just without the birth fields.
        // For example, "25岁" has "岁" at byte 2, so the age is "25"; without the suffix, npos keeps
        // the whole text.
        if (age_ && constellation_) {
            const std::size_t suffix = age_->find(kAgeSuffix);
            request.age = age_->substr(0, suffix);
            request.constellation = constellation_;
            request.birth = birth_;
        }
        saveProfile(request);
        return;
    }
    auto field = textField();
    const std::string text = field ? field->text() : std::string();
    // Text of spaces and newlines only is refused, and the keyboard is dismissed.
    if (shell::StringUtil::removeSpaceAndNewline(text).empty()) {
        showFailure(std::string(kEmptyText));
        if (field) field->resignFirstResponder();
        return;
    }
    // Any type other than hobby and nickname saves into signLine.
    if (viewControllerType_ == kHobby) {
        request.hoby = text;
    } else if (viewControllerType_ == kNickname) {
        request.name = text;
    } else {
        request.signLine = text;
    }
    saveProfile(request);
}

void EditBaseInfoViewController::saveProfile(const EditUserInfoRequestModel& request) {
    // The flag is cleared by onSaved or onSaveFailed. A success after the editor has gone skips
    // onSaved.
    saving_ = true;
    api::WebClient::sharedClient().editUserProfile(
        request, [saved = savedBlock(false)](const api::Task&, bool) { saved(); },
        weakly(&EditBaseInfoViewController::onSaveFailed));
}

void EditBaseInfoViewController::saveTags() {
    // No tag view means an empty list, so the "标签为空" toast.
    const widgets::TagRecords::List tags = tagView_ ? tagView_->currentTags() : widgets::TagRecords::List{};
    if (tags.empty()) {
        showFailure(std::string(kNoTagsText));
        return;
    }
    // Copies: the records stay as the widgets share them.
    std::vector<shell::TagModel> numbered = widgets::TagRecords::values(tags);
    // Numbering follows list order: three tags get 1, 2 and 3.
    for (std::size_t i = 0; i < numbered.size(); ++i) numbered[i].tagIndex = static_cast<std::int64_t>(i + 1);
    CurrentTagsRequestModel request;
    request.tagArray = std::move(numbered);
    saving_ = true;
    api::WebClient::sharedClient().setMyTags(request, savedBlock(true),
        weakly(&EditBaseInfoViewController::onSaveFailed));
}

std::function<void()> EditBaseInfoViewController::savedBlock(bool tags) {
    // savedAfterCloseBlock is captured as it stands when the save starts; a later assignment does
    // not reach this save.
    return [self = weakSelf<EditBaseInfoViewController>(), afterClose = savedAfterCloseBlock, tags] {
        if (auto editor = self.lock()) {
            editor->onSaved(tags);
        } else if (afterClose) {
            afterClose(tags);
        }
    };
}

void EditBaseInfoViewController::onSaved(bool tags) {
    // The flag is cleared and the toast shown before the block runs, since the block closes the
    // editor.
    saving_ = false;
    showSuccess(std::string(tags ? kTagsSavedText : kSavedText));
    if (reloadTableViewBlock) {
        // Copied first: the block closes this editor.
        const auto block = reloadTableViewBlock;
        block(tags);
    }
}

void EditBaseInfoViewController::onSaveFailed(const std::optional<std::string>& message) {
    // The editor stays and saving is allowed again.
    saving_ = false;
    showFailure(message);
}

}  // namespace profile
