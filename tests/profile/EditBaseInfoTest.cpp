// The profile field editor: its five forms, the text forms' cuts and counters, the birth date
// sheet's age and sign, the tag form's chained loads and limits, and what each save sends.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "UserInfoFixture.h"
#include "foundation/Calendar.h"
#include "foundation/Format.h"
#include "foundation/Json.h"
#include "profile/CheckAgeActionSheet.h"
#include "profile/QVSettingCell.h"
#include "support/TextInputDriver.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace {

using profile::CheckAgeActionSheet;
using profile::EditBaseInfoViewController;
using qvtest::TextInputDriver;
using qvtest::TouchDriver;

// Appends `unit` `times` times, so zero or a negative count gives an empty string; repeat("好", 19)
// is 19 characters, each one UTF-16 unit and three UTF-8 bytes, which is what the length cases
// below count with.
std::string repeat(const std::string& unit, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += unit;
    return out;
}

// Shared steps for every form of the editor; server, navigation, toasts and waiting all come from
// the user-info fixture, and `blocks_` records what the editor reports back to the page that
// opened it.
class EditBaseInfoTest : public userinfotest::UserInfoTest {
protected:
    // The reload hook is set before the push, so any call the editor makes while it appears or
    // loads is recorded in `blocks_`; each call adds one entry holding the flag it was passed.
    std::shared_ptr<EditBaseInfoViewController> openEditor(const std::string& title) {
        showRoot();
        auto editor = EditBaseInfoViewController::initWithTitle(title);
        editor->reloadTableViewBlock = [this](bool tags) { blocks_.push_back(tags); };
        return push(editor);
    }

    // The tag form over its own tags and one page of system tags.
    std::shared_ptr<EditBaseInfoViewController> openTagForm(const std::vector<std::string>& own,
                                                            const std::string& systemTags) {
        // Both replies are queued before the editor opens, because the tag form asks for them
        // while loading, own tags first and system tags after; `systemTags` is spliced into the
        // `tagList` array, so it must be zero or more comma-separated JSON objects, and "" yields
        // an empty list.
        server.replyOnce(api("/confined/getSettedTags"), tagsReply(own));
        server.replyOnce(api("/confined/getSystemTags"),
                         ok(R"({"dataList":[{"tagCategoryName":"才艺","tagList":[)" + systemTags + "]}]}"));
        auto editor = openEditor("标签");
        // Two replies: the chain's own-tag and system-tag loads; `settle` then lets the views
        // built from them lay out.
        EXPECT_TRUE(awaitReplies(2));
        settle();
        return editor;
    }

    // Replaces the field's text by `text` as one paste.
    static void pasteOver(const std::shared_ptr<EditBaseInfoViewController>& editor, const std::string& text) {
        // Emptying the field first makes the paste replace the starting text rather than append to
        // it; an ASSERT failing here returns only from this helper, so the calling test carries on
        // and reports its own checks.
        editor->textField()->setText("");
        ASSERT_TRUE(TextInputDriver::paste(editor->textField(), text));
    }

    // The body the one profile edit sent.
    foundation::Json sentEdit() const {
        // Exactly one edit is expected per test or per case; with none, a failure is recorded and
        // an empty body is returned, so the caller's comparison fails as well.
        const auto edits = requestsTo("/confined/editMyInfo");
        foundation::Json body;
        EXPECT_EQ(edits.size(), 1u);
        if (!edits.empty()) foundation::parseJsonObject(edits[0].body, body);
        return body;
    }

    std::vector<std::string> tagViewNames(const std::shared_ptr<EditBaseInfoViewController>& editor) const {
        std::vector<std::string> names;
        // A record without a name is listed as "", so the count still matches the number of chips.
        for (const auto& tag : editor->tagView()->currentTags()) names.push_back(tag->tagName.value_or(""));
        return names;
    }

    void tapSystemTag(const std::shared_ptr<EditBaseInfoViewController>& editor, const std::string& name) {
        // The search is confined to the system tags view, so an own tag with the same text is
        // never tapped; with several matches the last one is tapped, and with none the helper
        // fails naming the tag.
        const auto chips = qvtest::ViewFinder::byText(editor->systemTagsView(), name);
        ASSERT_FALSE(chips.empty()) << name;
        ASSERT_TRUE(TouchDriver::tap(chips.back()));
    }

    void addCustomTag(const std::shared_ptr<EditBaseInfoViewController>& editor, const std::string& name) {
        auto custom = editor->customTagsView();
        // The custom field is emptied before typing so that each call offers exactly `name`,
        // whatever an earlier refused attempt left behind.
        custom->tagTextField()->setText("");
        ASSERT_TRUE(TextInputDriver::type(custom->tagTextField(), name));
        ASSERT_TRUE(TouchDriver::tap(custom->addButton()));
    }

    // One entry per reload request from the editor: false after a text or birth save, true after a
    // tag save, as the tests below check.
    std::vector<bool> blocks_;
};

TEST_F(EditBaseInfoTest, TheTitleChoosesTheForm) {
    struct Case {
        std::string title;
        std::int64_t type;
        std::string navigationTitle;
        std::string tip;
        std::string text;
    };
    // The three text forms: the signature's navigation title differs from the title it is opened
    // with, and the tip and text are what each form shows before any change.
    const std::vector<Case> cases = {
        {"爱好", EditBaseInfoViewController::kHobby, "爱好", "还可以输入20个字", "唱歌、旅行"},
        {"昵称", EditBaseInfoViewController::kNickname, "昵称", "好的名字可以让好友更容易记住你", "体验用户"},
        {"签名", EditBaseInfoViewController::kSignature, "个性签名", "还可以输入30个字", "每晚八点不见不散"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto editor = openEditor(c.title);
        EXPECT_EQ(editor->viewControllerType(), c.type);
        EXPECT_EQ(editor->navigationItem()->title(), c.navigationTitle);
        EXPECT_EQ(editor->placeholder()->text(), c.tip) << "the tip stays until the first change";
        EXPECT_EQ(editor->textField()->text(), c.text);
        // The editor is its own field's delegate; raw pointers are compared because the delegate
        // is held through a base type.
        EXPECT_EQ(editor->textField()->delegate().get(), static_cast<ui::TextFieldDelegate*>(editor.get()));
        EXPECT_FALSE(editor->ageSheet());
        // "取消" goes back without sending.
        ASSERT_TRUE(tapCancel());
        settle();
        // Each case opens a fresh editor, so after the cancel the pushed one must be off the top.
        EXPECT_NE(navigation()->topViewController(), editor);
    }

    // The birth form keeps the text views but hides them and shows the age sheet in their place.
    auto birth = openEditor("年龄/星座");
    EXPECT_EQ(birth->viewControllerType(), EditBaseInfoViewController::kBirth);
    EXPECT_TRUE(birth->textField()->isHidden());
    EXPECT_TRUE(birth->placeholder()->isHidden());
    EXPECT_TRUE(birth->lineView()->isHidden());
    ASSERT_TRUE(birth->ageSheet());
    EXPECT_FALSE(birth->ageSheet()->isHidden());

    auto tags = openTagForm({"唱歌"}, "");
    EXPECT_EQ(tags->viewControllerType(), EditBaseInfoViewController::kTags);
    EXPECT_EQ(tags->navigationItem()->title(), "我的标签");
    EXPECT_FALSE(tags->textField()) << "the text form's views are gone";
    // Only the tag form's two loads were sent: opening and cancelling the text forms and opening
    // the birth form asked nothing of the server.
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(EditBaseInfoTest, TextsAreCutToWholeCharactersAndCountedInUtf16Units) {
    struct Case {
        const char* name;
        std::string title;
        std::string pasted;
        std::string kept;
        std::string tip;
    };
    const std::string hobby19 = repeat("好", 19);
    // Hobby limit 20 UTF-16 units, tip = 20 minus units kept: "唱歌" is 2, so 18. 😀 is a surrogate
    // pair of 2 units: 19 + 2 = 21 drops it whole (tip 1), 18 + 2 = 20 keeps it (tip 0). The flag
    // is two regional indicators, 4 units: 19 + 1 + 4 keeps only "a". Nicknames stop at 12 with a
    // fixed tip; 11 + 2 = 13 drops the emoji. Signatures stop at 30.
    const std::vector<Case> cases = {
        {"25 pasted into the hobby", "爱好", repeat("一", 25), repeat("一", 20), "还能输入0个字"},
        {"a short hobby", "爱好", "唱歌", "唱歌", "还能输入18个字"},
        {"20 exactly", "爱好", repeat("a", 20), repeat("a", 20), "还能输入0个字"},
        {"an emoji across the hobby's limit", "爱好", hobby19 + "😀", hobby19, "还能输入1个字"},
        {"an emoji within the limit", "爱好", repeat("好", 18) + "😀", repeat("好", 18) + "😀", "还能输入0个字"},
        {"a flag across the limit", "爱好", hobby19 + "a🇨🇳", hobby19 + "a", "还能输入0个字"},
        {"a nickname of 12", "昵称", repeat("名", 12), repeat("名", 12), "好的名字可以让好友更容易记住你"},
        {"a nickname of 13", "昵称", repeat("名", 13), repeat("名", 12), "好的名字可以让好友更容易记住你"},
        {"an emoji across the nickname's limit", "昵称", repeat("名", 11) + "😀", repeat("名", 11),
         "好的名字可以让好友更容易记住你"},
        {"31 pasted into the signature", "签名", repeat("签", 31), repeat("签", 30), "还能输入0个字"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = openEditor(c.title);
        pasteOver(editor, c.pasted);
        EXPECT_EQ(editor->textField()->text(), c.kept);
        EXPECT_EQ(editor->placeholder()->text(), c.tip);
        // A cut made in the wrong place would leave half a UTF-8 sequence; the kept text must stay
        // valid.
        EXPECT_TRUE(foundation::Utf16::isValidUtf8(editor->textField()->text()));
    }
}

// 19 characters leave one unit; while letters are still marked they may run past the limit and the
// counter ignores them.
TEST_F(EditBaseInfoTest, NothingIsCutWhileAnInputMethodComposes) {
    auto editor = openEditor("爱好");
    auto field = editor->textField();
    pasteOver(editor, repeat("好", 19));
    EXPECT_EQ(editor->placeholder()->text(), "还能输入1个字");
    ASSERT_TRUE(field->setMarkedText("ni hao"));
    EXPECT_EQ(field->text(), repeat("好", 19) + "ni hao") << "the composing letters stay";
    EXPECT_EQ(editor->placeholder()->text(), "还能输入1个字");
    // The composition ends with its characters: now the text is cut.
    ASSERT_TRUE(field->replace(*field->markedTextRange(), "你好"));
    // Committing "你好" gives 21 units, one too many, so the last character is cut and the tip
    // reaches 0.
    EXPECT_EQ(field->text(), repeat("好", 19) + "你");
    EXPECT_EQ(editor->placeholder()->text(), "还能输入0个字");
}

TEST_F(EditBaseInfoTest, SpacesAloneAreRefusedInEveryTextForm) {
    for (const std::string title : {"爱好", "昵称", "签名"}) {
        SCOPED_TRACE(title);
        auto editor = openEditor(title);
        auto field = editor->textField();
        pasteOver(editor, "   ");
        // The field must have had focus so the later check shows the refused save dismissed the
        // keyboard.
        ASSERT_TRUE(field->isFirstResponder());
        ASSERT_TRUE(tapSave());
        settle();
        EXPECT_EQ(toastTexts(editor), std::vector<std::string>{"您还没有输入呢"});
        EXPECT_FALSE(field->isFirstResponder()) << "the keyboard goes";
        EXPECT_EQ(navigation()->topViewController(), editor);
    }
    // Across all three forms nothing was sent and the opener was never asked to reload.
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(blocks_.empty());
}

TEST_F(EditBaseInfoTest, EachTextFormSendsItsOneKeyAsTyped) {
    struct Case {
        std::string title;
        std::string key;
    };
    // Each form writes a single key; its name is the editor's, used as sent.
    for (const Case& c : {Case{"爱好", "hoby"}, Case{"昵称", "name"}, Case{"签名", "signLine"}}) {
        SCOPED_TRACE(c.title);
        // Requests and reload flags are cleared per case so `sentEdit`'s one-edit check and the
        // flag comparison see this form only.
        server.clearRequests();
        blocks_.clear();
        auto editor = openEditor(c.title);
        // Leading and inner spaces survive into the body, so the text is sent untrimmed once it is
        // more than spaces.
        pasteOver(editor, " 新 的");
        server.replyOnce(api("/confined/editMyInfo"), ok());
        server.replyOnce(api("/confined/getUserData"), ok(foundation::ModelMapper::toJsonText(userinfotest::demoRecord())));
        ASSERT_TRUE(tapSave());
        // The edit's success is followed by a user-data fetch; both replies must arrive before the
        // toast and reload are checked.
        ASSERT_TRUE(awaitReplies(2));
        EXPECT_EQ(sentEdit(), foundation::Json({{c.key, " 新 的"}}));
        EXPECT_EQ(toastTexts(editor), std::vector<std::string>{"修改资料成功"});
        EXPECT_EQ(blocks_, std::vector<bool>{false});
    }
}

TEST_F(EditBaseInfoTest, ASecondSaveWhileTheFirstIsOutSendsNothing) {
    auto editor = openEditor("昵称");
    // The edit's reply is held back so a second tap lands while the first save is still out.
    server.replyOnce(api("/confined/editMyInfo"), {.body = R"({"success":true})", .delaySeconds = 30});
    server.replyOnce(api("/confined/getUserData"), refused("忙"));
    ASSERT_TRUE(tapSave());
    ASSERT_TRUE(server.waitForRequests(1, kWait));
    EXPECT_TRUE(editor->isSaving());
    // The tap while saving sends no second edit; afterwards exactly one edit went out and one
    // reload was asked for.
    ASSERT_TRUE(tapSave());
    server.releaseHeldReplies();
    // The refused user-data fetch still ends with the reload flag false recorded and saving
    // cleared, so a failed refresh does not keep the editor busy.
    ASSERT_TRUE(awaitReplies(2));
    EXPECT_EQ(requestsTo("/confined/editMyInfo").size(), 1u);
    EXPECT_EQ(blocks_, std::vector<bool>{false});
    EXPECT_FALSE(editor->isSaving());
}

TEST_F(EditBaseInfoTest, ASaveAnsweredAfterTheEditorWasLeftChangesNothingMore) {
    auto editor = openEditor("爱好");
    // A weak pointer checks that the editor is freed while its save is still out, so whatever
    // waits for the reply must not keep the editor alive.
    std::weak_ptr<EditBaseInfoViewController> weakEditor = editor;
    server.replyOnce(api("/confined/editMyInfo"), {.body = R"({"success":true})", .delaySeconds = 30});
    server.replyOnce(api("/confined/getUserData"), refused("忙"));
    ASSERT_TRUE(tapSave());
    ASSERT_TRUE(server.waitForRequests(1, kWait));
    ASSERT_TRUE(tapCancel());
    auto root = navigation()->topViewController();
    editor.reset();
    settle();
    EXPECT_TRUE(weakEditor.expired());
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(2));
    // With the editor gone, its reload hook is gone too, so the late reply records nothing and
    // leaves the navigation alone.
    EXPECT_TRUE(blocks_.empty()) << "no page to close it any more";
    EXPECT_EQ(navigation()->topViewController(), root);
}

TEST_F(EditBaseInfoTest, ARefusedSaveToastsAndTheEditorStaysForAnotherTry) {
    auto editor = openEditor("签名");
    // The server's own message is what the toast shows on a refused edit.
    server.replyOnce(api("/confined/editMyInfo"), refused("签名包含敏感词"));
    ASSERT_TRUE(tapSave());
    ASSERT_TRUE(awaitReplies(1));
    EXPECT_EQ(toastTexts(editor), std::vector<std::string>{"签名包含敏感词"});
    EXPECT_TRUE(blocks_.empty());
    EXPECT_EQ(navigation()->topViewController(), editor);
    server.replyOnce(api("/confined/editMyInfo"), ok());
    server.replyOnce(api("/confined/getUserData"), refused("忙"));
    ASSERT_TRUE(tapSave());
    // `awaitReplies` counts from the start: 1 refused edit + the new edit + the user-data fetch =
    // 3.
    ASSERT_TRUE(awaitReplies(3));
    EXPECT_EQ(blocks_, std::vector<bool>{false});
}

TEST_F(EditBaseInfoTest, SignAndAgeOnEveryBoundaryDay) {
    // The test clock stands at 2026-01-01, so someone born in 1990 is 37 in calendar years.
    struct Case {
        int month;
        int day;
        const char* sign;
    };
    // Each pair is the last day of one sign and the first of the next, so every boundary is
    // checked from both sides, both through the static lookup and through the picker.
    const std::vector<Case> cases = {
        {1, 19, "摩羯座"},  {1, 20, "水瓶座"},  {2, 18, "水瓶座"},  {2, 19, "双鱼座"},  {3, 20, "双鱼座"},
        {3, 21, "白羊座"},  {4, 19, "白羊座"},  {4, 20, "金牛座"},  {5, 20, "金牛座"},  {5, 21, "双子座"},
        {6, 21, "双子座"},  {6, 22, "巨蟹座"},  {7, 22, "巨蟹座"},  {7, 23, "狮子座"},  {8, 22, "狮子座"},
        {8, 23, "处女座"},  {9, 22, "处女座"},  {9, 23, "天秤座"},  {10, 23, "天秤座"}, {10, 24, "天蝎座"},
        {11, 21, "天蝎座"}, {11, 22, "射手座"}, {12, 20, "射手座"}, {12, 21, "摩羯座"},
    };
    auto editor = openEditor("年龄/星座");
    auto sheet = editor->ageSheet();
    const foundation::Calendar calendar;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "-" + std::to_string(c.day));
        EXPECT_EQ(CheckAgeActionSheet::constellationOf(c.month, c.day), c.sign);
        sheet->picker()->spinToDate(calendar.date(1990, c.month, c.day));
        settle();
        EXPECT_EQ(editor->constellation(), c.sign);
        EXPECT_EQ(editor->age(), "37岁");
        // Month and day are zero-padded, so a birth date in January is stored with "01".
        EXPECT_EQ(editor->birth(), foundation::Format::format("1990-%02d-%02d", c.month, c.day));
    }
    // Born this year: 1, birthday or not.
    sheet->picker()->spinToDate(calendar.date(2026, 1, 1));
    settle();
    // Being born in the current year counts as 1, so the age is the year difference plus one,
    // whatever the day.
    EXPECT_EQ(editor->age(), "1岁");
    EXPECT_EQ(editor->constellation(), "摩羯座");
    // The rows show what the editor holds.
    const auto age = std::dynamic_pointer_cast<profile::QVSettingCell>(
        sheet->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    const auto sign = std::dynamic_pointer_cast<profile::QVSettingCell>(
        sheet->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)));
    EXPECT_EQ(age->titleLabel()->text() + age->subLabel()->text(), "年龄:1岁");
    EXPECT_EQ(sign->titleLabel()->text() + sign->subLabel()->text(), "星座:摩羯座");
}

TEST_F(EditBaseInfoTest, TheSheetStartsAtTheStoredBirthDateOrTodayAndTheSaveSendsThreeKeys) {
    struct Case {
        const char* name;
        std::optional<std::string> birth;
        foundation::Json sent;
    };
    // A stored yyyy-MM-dd date is where the picker starts: June 18 is before the June 22 boundary,
    // so 双子座, and the age goes out as a bare number string without the suffix shown on screen. A
    // missing date or one in another layout starts at today.
    const std::vector<Case> cases = {
        {"a stored birth date", "1995-06-18",
         {{"age", "32"}, {"constellation", "双子座"}, {"birth", "1995-06-18"}}},
        {"none stored: today", std::nullopt, {{"age", "1"}, {"constellation", "摩羯座"}, {"birth", "2026-01-01"}}},
        {"not a date: today", "18/06/1995", {{"age", "1"}, {"constellation", "摩羯座"}, {"birth", "2026-01-01"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        auto record = userinfotest::demoRecord();
        record.birth = c.birth;
        // The record is stored before the editor opens, because the sheet reads the birth date as
        // it is built.
        storeRecord(record);
        auto editor = openEditor("年龄/星座");
        server.replyOnce(api("/confined/editMyInfo"), ok());
        server.replyOnce(api("/confined/getUserData"), refused("忙"));
        ASSERT_TRUE(tapSave());
        ASSERT_TRUE(awaitReplies(2));
        EXPECT_EQ(sentEdit(), c.sent);
    }
}

TEST_F(EditBaseInfoTest, TheTagFormLoadsItsPartsOneAfterAnother) {
    auto editor = openTagForm({"唱歌", "聊天"}, R"({"tagId":"s1","tagName":"跳舞","tagIndex":1})");
    EXPECT_EQ(waitingText(editor), "");
    const double width = ui::Screen::main().size().width;
    ASSERT_TRUE(editor->tagView() && editor->systemTagsView() && editor->customTagsView());
    // The three parts stack with 10-point gaps: 0 + 160 + 10 = 170, 170 + 250 + 10 = 430, and 430
    // + 173 = 603, the scroll content height.
    EXPECT_EQ(editor->tagView()->frame(), (ui::Rect{0, 0, width, 160}));
    EXPECT_EQ(editor->systemTagsView()->frame(), (ui::Rect{0, 170, width, 250}));
    EXPECT_EQ(editor->customTagsView()->frame(), (ui::Rect{0, 430, width, 173}));
    EXPECT_EQ(editor->scrollView()->contentSize(), (ui::Size{width, 603}));
    EXPECT_EQ(tagViewNames(editor), (std::vector<std::string>{"唱歌", "聊天"}));
    EXPECT_EQ(editor->view()->backgroundColor(), EditBaseInfoViewController::tagFormColor());
    // The loads are chained: the system tags are asked only after the own tags are answered, in
    // that order.
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, api("/confined/getSettedTags"));
    EXPECT_EQ(requests[1].path, api("/confined/getSystemTags"));
}

TEST_F(EditBaseInfoTest, AFailureInTheTagChainStopsItWhereItHappens) {
    {
        SCOPED_TRACE("own tags");
        server.replyOnce(api("/confined/getSettedTags"), refused("获取标签失败"));
        auto editor = openEditor("标签");
        ASSERT_TRUE(awaitReplies(1));
        settle();
        EXPECT_EQ(toastTexts(editor), std::vector<std::string>{"获取标签失败"});
        EXPECT_EQ(waitingText(editor), "");
        EXPECT_FALSE(editor->tagView());
        EXPECT_FALSE(editor->systemTagsView());
        // A refused first load ends the chain: no tag views are built, no waiting indicator is
        // left, and the system tags are never asked.
        EXPECT_EQ(server.requestCount(), 1u) << "no system tags asked";
        // Nothing chosen: the save says so and sends nothing.
        ASSERT_TRUE(tapSave());
        settle();
        EXPECT_EQ(toastTexts(editor).back(), "标签为空");
        // With no tags the save is refused on the spot and the request count stays at the one
        // load.
        EXPECT_EQ(server.requestCount(), 1u);
    }
    {
        SCOPED_TRACE("system tags");
        server.clearRequests();
        server.replyOnce(api("/confined/getSettedTags"), tagsReply({"唱歌"}));
        server.replyOnce(api("/confined/getSystemTags"), refused("获取系统标签失败"));
        auto editor = openEditor("标签");
        ASSERT_TRUE(awaitReplies(2));
        settle();
        EXPECT_EQ(toastTexts(editor), std::vector<std::string>{"获取系统标签失败"});
        EXPECT_TRUE(editor->tagView());
        // The custom tag view is built only after the system tags arrive, so a refused second load
        // leaves only the own tags.
        EXPECT_FALSE(editor->systemTagsView());
        EXPECT_FALSE(editor->customTagsView());
    }
}

TEST_F(EditBaseInfoTest, AddingRefusesANinthTagAndANameAlreadyChosen) {
    // Six own tags start the form two short of the limit of 8.
    auto editor = openTagForm({"唱歌", "聊天", "户外", "读书", "旅行", "摄影"},
                              R"({"tagId":"s1","tagName":"跳舞","tagIndex":1},)"
                              R"({"tagId":"s2","tagName":"乐器","tagIndex":2},)"
                              R"({"tagId":"s3","tagName":"美食","tagIndex":3},)"
                              R"({"tagId":"s4","tagName":"唱歌","tagIndex":4})");
    // A system tag whose name is already chosen is refused with a toast naming it.
    tapSystemTag(editor, "唱歌");
    EXPECT_EQ(toastTexts(editor).back(), "标签\"唱歌\"已在你的标签内");
    addCustomTag(editor, "跳舞");
    EXPECT_EQ(tagViewNames(editor).size(), 7u);
    // A system tag named like the custom one just added.
    tapSystemTag(editor, "跳舞");
    EXPECT_EQ(toastTexts(editor).back(), "标签\"跳舞\"已在你的标签内");
    tapSystemTag(editor, "乐器");
    EXPECT_EQ(tagViewNames(editor),
              (std::vector<std::string>{"唱歌", "聊天", "户外", "读书", "旅行", "摄影", "跳舞", "乐器"}));
    // The eighth tag filled the form; both the system chips and the custom field now hit the same
    // limit toast.
    tapSystemTag(editor, "美食");
    EXPECT_EQ(toastTexts(editor).back(), "最多选择8个标签");
    addCustomTag(editor, "看书");
    EXPECT_EQ(toastTexts(editor).back(), "最多选择8个标签");
    EXPECT_EQ(tagViewNames(editor).size(), 8u);
    // The custom field's own refusals are toasted as they come.
    addCustomTag(editor, "超过五个字的标签");
    EXPECT_EQ(toastTexts(editor).back(), "标签名输入的过长");
}

TEST_F(EditBaseInfoTest, SavingEightTagsNumbersCopiesAndLeavesTheRecordsAsTheyWere) {
    // The system tag arrives with index 7 and is added after the custom one, so the save must
    // renumber it.
    auto editor = openTagForm({"唱歌", "聊天", "户外", "读书", "旅行", "摄影"},
                              R"({"tagId":"s1","tagName":"跳舞","tagIndex":7})");
    addCustomTag(editor, "吉他");
    tapSystemTag(editor, "跳舞");
    const auto records = editor->tagView()->currentTags();
    ASSERT_EQ(records.size(), 8u);
    std::vector<std::int64_t> indexesBefore;
    for (const auto& record : records) indexesBefore.push_back(record->tagIndex);

    server.replyOnce(api("/confined/setMyTags"), ok());
    ASSERT_TRUE(tapSave());
    // Three replies: the two loads and the tag save.
    ASSERT_TRUE(awaitReplies(3));
    const auto sent = requestsTo("/confined/setMyTags");
    ASSERT_EQ(sent.size(), 1u);
    foundation::Json body;
    ASSERT_TRUE(foundation::parseJsonObject(sent[0].body, body));
    foundation::Json expected;
    // The body lists the tags in display order with indexes 1 to 8 regardless of the indexes they
    // arrived with: the custom tag has no id and gets 7, the system tag s1 moves from 7 to 8.
    ASSERT_TRUE(foundation::parseJsonObject(
        R"({"tagArray":[{"tagId":"t1","tagName":"唱歌","tagIndex":1},{"tagId":"t2","tagName":"聊天","tagIndex":2},)"
        R"({"tagId":"t3","tagName":"户外","tagIndex":3},{"tagId":"t4","tagName":"读书","tagIndex":4},)"
        R"({"tagId":"t5","tagName":"旅行","tagIndex":5},{"tagId":"t6","tagName":"摄影","tagIndex":6},)"
        R"({"tagName":"吉他","tagIndex":7},{"tagId":"s1","tagName":"跳舞","tagIndex":8}]})",
        expected));
    EXPECT_EQ(body, expected);
    std::vector<std::int64_t> indexesAfter;
    for (const auto& record : editor->tagView()->currentTags()) indexesAfter.push_back(record->tagIndex);
    // The numbering goes into the body only; the records the tag view holds keep their earlier
    // indexes, so the body is built from copies.
    EXPECT_EQ(indexesAfter, indexesBefore) << "the shared records are not renumbered";
    EXPECT_EQ(toastTexts(editor), std::vector<std::string>{"修改标签成功"});
    EXPECT_EQ(blocks_, std::vector<bool>{true});
}

TEST_F(EditBaseInfoTest, TheFormsAsSeen) {
    struct Shot {
        const char* title;
        const char* golden;
    };
    for (const Shot& s : {Shot{"昵称", "profile/edit_nickname"}, Shot{"年龄/星座", "profile/edit_birth"}}) {
        SCOPED_TRACE(s.title);
        auto editor = openEditor(s.title);
        // Only the birth form has a sheet; it is moved to a fixed date so the image does not
        // depend on today.
        if (editor->ageSheet()) {
            editor->ageSheet()->picker()->spinToDate(foundation::Calendar().date(1995, 6, 18));
            settle();
        }
        expectSeen(s.golden, editor->view());
    }
    auto tags = openTagForm({"唱歌", "聊天", "户外", "读书", "旅行"},
                            R"({"tagId":"s1","tagName":"跳舞","tagIndex":1},{"tagId":"s2","tagName":"乐器","tagIndex":2})");
    // The chosen tags are drawn.
    expectSeen("profile/edit_tags", tags->view(), {.drawnIn = {ui::Rect{0, 64, ui::Screen::main().size().width, 160}}});
}

TEST_F(EditBaseInfoTest, AHundredVisitsOfEachFormLeaveNothingBehind) {
    showRoot();
    auto root = navigation()->topViewController();
    // `reply` rather than `replyOnce`, so every one of the hundred tag visits gets its two loads
    // answered.
    server.reply(api("/confined/getSettedTags"), tagsReply({"唱歌"}));
    server.reply(api("/confined/getSystemTags"), ok(R"({"dataList":[]})"));
    std::size_t requests = 0;
    expectVisitsLeaveNothingBehind([&] {
        for (const char* title : {"昵称", "年龄/星座", "标签"}) {
            auto editor = push(EditBaseInfoViewController::initWithTitle(title));
            if (std::string(title) == "标签") {
                // `awaitReplies` takes a running total, and only the tag form sends requests on
                // opening, so each tag visit adds 2.
                requests += 2;
                EXPECT_TRUE(awaitReplies(requests));
            }
            // The pop and `settle` run inside every visit so each editor is off the stack before
            // the next one is pushed.
            navigation()->popToViewController(root.get(), true);
            settle();
        }
    });
}

}  // namespace
