/*
 * Exercises the text field's editing contract through a gtest fixture that puts fields into the
 * test window, all sharing one delegate that writes every question into the fixture's log and
 * answers as each test sets it. The watch helper adds EditingChanged actions and did-change
 * notifications to that same log, so one vector records the order of asking, applying, sending and
 * posting. Keys, pastes, deletions, menus and keyboard frames come through TextInputDriver, and
 * every range is in UTF-16 units. Small field subclasses change one overridable answer each, and
 * the last test compares many random edits against counts made afresh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Utf16.h"
#include "support/TextInputDriver.h"
#include "support/UiTest.h"
#include "support/ViewDump.h"
#include "ui/EditMenu.h"
#include "ui/KeyboardNotification.h"
#include "ui/TextField.h"
#include "ui/TextInputNotifications.h"

using namespace ui;
using foundation::NotificationCenter;
using foundation::Utf16;
using foundation::Utf16Range;
using qvtest::TextInputDriver;
using qvtest::ViewDump;

namespace {

// Formats a range as "{location,length}", so a one-unit deletion before unit 5 reads "{4,1}"; the
// logged questions and the expected strings are built from it.
std::string describe(Utf16Range r) { return "{" + std::to_string(r.location) + "," + std::to_string(r.length) + "}"; }

// Logs every question and answers with a rule of the test's choice.
class FieldDelegateLog : public foundation::Object, public TextFieldDelegate {
public:
    // Not owned and null until the fixture's SetUp points it at its own log; every callback writes
    // through it, so it must be set before any field talks to this delegate.
    std::vector<std::string>* log = nullptr;
    // With no rule set, every change is allowed; a rule gets the field before the change, so
    // f.text() is the old text.
    std::function<bool(TextField&, Utf16Range, std::string_view)> rule;
    bool allowBegin = true;
    bool allowEnd = true;
    bool answerReturn = true;

    bool textFieldShouldBeginEditing(TextField&) override {
        log->push_back("shouldBegin");
        return allowBegin;
    }
    void textFieldDidBeginEditing(TextField&) override { log->push_back("didBegin"); }
    bool textFieldShouldEndEditing(TextField&) override {
        log->push_back("shouldEnd");
        return allowEnd;
    }
    void textFieldDidEndEditing(TextField&) override { log->push_back("didEnd"); }
    bool textFieldShouldChangeCharacters(TextField& f, Utf16Range range, std::string_view s) override {
        // Records the range, the replacement and the text as it stood when asked, which proves the
        // question comes before the change is applied.
        log->push_back("should " + describe(range) + " \"" + std::string(s) + "\" on \"" + f.text() + "\"");
        return rule ? rule(f, range, s) : true;
    }
    bool textFieldShouldReturn(TextField&) override {
        log->push_back("shouldReturn");
        return answerReturn;
    }
};

// At most `limit` characters may be present before text is inserted;
// deletions always pass (the boxed password entry's filter).
auto lengthLimit(std::size_t limit) {
    // Checks the length before the insert, not after it, so a paste into "12" with limit 6 passes
    // however long it is; an empty string means deletion and always passes.
    return [limit](TextField& f, Utf16Range, std::string_view s) { return s.empty() || f.textLength() < limit; };
}

// A field that offers no paste, select or select-all.
class NoPasteField : public TextField {
public:
    using TextField::TextField;
    bool canPerformAction(EditAction action) override {
        // Paste, Select and SelectAll are refused here whatever the field's state; every other
        // action falls back to the default answer.
        if (action == EditAction::Paste || action == EditAction::Select || action == EditAction::SelectAll) {
            return false;
        }
        return TextField::canPerformAction(action);
    }
};

// A field that hides the shared menu whenever it is asked, allowing the defaults.
class MenuHidingField : public TextField {
public:
    using TextField::TextField;
    bool canPerformAction(EditAction action) override {
        // Hides the shared menu as a side effect of being asked, so showing the menu for this
        // field ends with it hidden even though the base answer is returned.
        EditMenu::shared().hide();
        return TextField::canPerformAction(action);
    }
};

// A field whose title sits one point higher than the default right-view place.
class RaisedRightViewField : public TextField {
public:
    using TextField::TextField;
    Rect rightViewRectForBounds(const Rect& bounds) const override {
        Rect r = TextField::rightViewRectForBounds(bounds);
        // Y grows downward, so subtracting one moves the rect up one point; the side-view test
        // expects y 12 where the centred place would be 13.
        r.origin.y -= 1;
        return r;
    }
};

}  // namespace

class TextFieldTest : public UiTest {
protected:
    std::vector<std::string> log;
    // One delegate serves every field a test adds, so the allow flags and rule set for one field
    // apply to all of them.
    std::shared_ptr<FieldDelegateLog> delegate = foundation::Object::create<FieldDelegateLog>();

    void SetUp() override {
        UiTest::SetUp();
        // Must run after the base SetUp and before any field is added, since the delegate writes
        // through this pointer.
        delegate->log = &log;
    }
    void TearDown() override {
        // The edit menu is one shared object, so a menu left visible would carry into the next
        // test; it is hidden before the base teardown.
        EditMenu::shared().hide();
        UiTest::TearDown();
    }

    template <class T = TextField>
    std::shared_ptr<T> addField(const Rect& frame = {20, 100, 200, 40}) {
        // Each field gets the shared delegate and is placed in the window, since several tests
        // need a window for the field to take the focus.
        auto f = foundation::Object::create<T>(frame);
        f->setDelegate(delegate);
        window()->addSubview(f);
        return f;
    }
    // Logs EditingChanged and the did-change notification with the text each saw.
    foundation::ObservationToken watch(const std::shared_ptr<TextField>& f) {
        // The action reads the field's text when the event is sent, so the log shows the text
        // after the change has been applied.
        f->addTarget([this](Control& c) { log.push_back("changed \"" + static_cast<TextField&>(c).text() + "\""); },
                     ControlEvent::EditingChanged);
        // Filtered to this field as sender; the lambda keeps a shared pointer to the field, and
        // the tests hold the returned token for the whole test.
        return NotificationCenter::defaultCenter().addObserver(
            kTextFieldTextDidChangeNotification, f.get(), [this, f](const foundation::Notification& n) {
                // The notification's object must be the same field that was watched.
                EXPECT_EQ(n.objectAs<TextField>(), f);
                log.push_back("notified \"" + f->text() + "\"");
            });
    }
};

TEST_F(TextFieldTest, UserEditsAskThenApplyThenSendEditingChangedThenNotify) {
    auto field = addField();
    auto token = watch(field);

    ASSERT_TRUE(TextInputDriver::type(field, "ab"));
    ASSERT_TRUE(TextInputDriver::paste(field, "xyz"));
    ASSERT_TRUE(TextInputDriver::deleteBackward(field));

    EXPECT_EQ(field->text(), "abxy");
    // Each edit logs the question, then the EditingChanged action, then the notification;
    // beginning is asked and announced once, before the first key.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "shouldBegin", "didBegin",
                       "should {0,0} \"a\" on \"\"", "changed \"a\"", "notified \"a\"",
                       "should {1,0} \"b\" on \"a\"", "changed \"ab\"", "notified \"ab\"",
                       "should {2,0} \"xyz\" on \"ab\"", "changed \"abxyz\"", "notified \"abxyz\"",
                       "should {4,1} \"\" on \"abxyz\"", "changed \"abxy\"", "notified \"abxy\"",
                   }));
    // After deleting back from "abxyz" the caret sits at unit 4, the end of "abxy".
    EXPECT_EQ(field->selectedRange(), (Utf16Range{4, 0}));
}

TEST_F(TextFieldTest, RefusedChangesAndTextsSetInCodeSendNothing) {
    auto field = addField();
    auto token = watch(field);
    // Refuses every change; typing still returns true while the refused paste returns false, and
    // the text stays empty.
    delegate->rule = [](TextField&, Utf16Range, std::string_view) { return false; };
    ASSERT_TRUE(TextInputDriver::type(field, "7"));
    EXPECT_FALSE(TextInputDriver::paste(field, "123"));
    EXPECT_EQ(field->text(), "");

    log.clear();
    field->setText("typed by code");
    EXPECT_EQ(field->text(), "typed by code");
    // "typed by code" is 13 units, so setting text in code leaves the caret at the end, {13,0},
    // and logs nothing.
    EXPECT_EQ(field->selectedRange(), (Utf16Range{13, 0}));
    EXPECT_TRUE(log.empty());

    // A screen may still send the editing event itself; only then do targets hear it.
    field->sendActionsForControlEvents(ControlEvent::EditingChanged);
    EXPECT_EQ(log, (std::vector<std::string>{"changed \"typed by code\""}));

    // A delegate that rewrites the text in code and refuses: only its own text stands.
    log.clear();
    delegate->rule = [](TextField& f, Utf16Range, std::string_view s) {
        // The delegate sets the old text plus the key plus "!" and refuses; that text stands and
        // no changed or notified line follows the question.
        f.setText(f.text() + std::string(s) + "!");
        return false;
    };
    TextInputDriver::type(field, "?");
    EXPECT_EQ(field->text(), "typed by code?!");
    EXPECT_EQ(log.size(), 1u);  // the question only
}

TEST_F(TextFieldTest, ALengthFilterRefusesKeysButNotAMultiCharacterPasteOrDeletions) {
    auto field = addField();
    delegate->rule = lengthLimit(6);
    // The seventh key is asked when the length is already 6, which is not below 6, so it is
    // refused.
    TextInputDriver::type(field, "1234567");
    EXPECT_EQ(field->text(), "123456");
    TextInputDriver::deleteBackward(field);
    // Deleting leaves "12345", so there is room for one more key.
    TextInputDriver::type(field, "9");
    EXPECT_EQ(field->text(), "123459");

    field->setText("12");
    // Asked on "12", length 2 is below 6, so all eight characters go in and the text reaches 10.
    TextInputDriver::paste(field, "34567890");
    EXPECT_EQ(field->text(), "1234567890");

    // Replacing a selected digit of a full field keeps the length.
    field->setSelectedRange({3, 1});
    delegate->rule = [](TextField& f, Utf16Range r, std::string_view s) {
        // Counts the length after the change: 10 - 1 + 1 = 10, which is at most 10, so replacing
        // the selected "4" with "x" passes.
        return Utf16::length(f.text()) - r.length + Utf16::length(s) <= 10;
    };
    TextInputDriver::type(field, "x");
    EXPECT_EQ(field->text(), "123x567890");
}

TEST_F(TextFieldTest, RangesAreUtf16AndDeleteBackTakesWholeCharacters) {
    struct Case {
        const char* text;
        Utf16Range deleted;
        const char* left;
    };
    // Each case gives a text, the range deleting back from its end must ask about, and the text
    // left; a whole cluster goes at once, e.g. the flag takes {0,4}.
    const Case cases[] = {
        {"ab", {1, 1}, "a"},
        {"a\xF0\x9F\x98\x80", {1, 2}, "a"},                                  // a surrogate pair
        {"x\xE4\xBD\xA0", {1, 1}, "x"},                                      // CJK: one unit
        {"e\xCC\x81", {0, 2}, ""},                                           // e + combining acute
        {"1\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9", {1, 5}, "1"},     // a ZWJ sequence
        {"\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3", {0, 4}, ""},                   // a flag
    };
    auto field = addField();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        field->setText(c.text);
        log.clear();
        TextInputDriver::deleteBackward(field);
        EXPECT_EQ(field->text(), c.left);
        ASSERT_FALSE(log.empty());
        // The last question must name the UTF-16 range of the whole character, with an empty
        // replacement.
        EXPECT_EQ(log.back(), "should " + describe(c.deleted) + " \"\" on \"" + c.text + "\"");
    }

    // At the start nothing is deleted and nothing is asked.
    field->setText("ab");
    field->setSelectedRange({0, 0});
    log.clear();
    TextInputDriver::deleteBackward(field);
    EXPECT_EQ(field->text(), "ab");
    // With the caret at 0 nothing is before it, so the delegate is not asked at all.
    EXPECT_TRUE(log.empty());

    // Typing an emoji is one key: one question, two units; ranges past the end are clamped.
    field->setText("a");
    log.clear();
    TextInputDriver::type(field, "\xF0\x9F\x98\x80" "b");
    // The emoji takes units 1 and 2 after "a" at unit 0, so the next key is asked at {3,0}.
    EXPECT_EQ(log, (std::vector<std::string>{"should {1,0} \"\xF0\x9F\x98\x80\" on \"a\"",
                                             "should {3,0} \"b\" on \"a\xF0\x9F\x98\x80\""}));
    // The text is 4 units long, so {10,5} is clamped to {4,0} and "!" is appended.
    EXPECT_TRUE(field->replace({10, 5}, "!"));
    EXPECT_EQ(field->text(), "a\xF0\x9F\x98\x80" "b!");
    // A range that splits the pair takes the whole pair.
    EXPECT_TRUE(field->replace({2, 1}, ""));
    EXPECT_EQ(field->text(), "ab!");
}

TEST_F(TextFieldTest, FirstResponderNeedsAWindowAndTheDelegatesConsent) {
    // Made without a window, so it can neither take the focus nor take typed text.
    auto loose = TextField::make({0, 0, 100, 30});
    EXPECT_FALSE(loose->becomeFirstResponder());
    EXPECT_FALSE(TextInputDriver::type(loose, "a"));

    auto first = addField();
    auto second = addField({20, 200, 200, 40});
    std::vector<std::string> events;
    first->addTarget([&](Control&) { events.push_back("first began"); }, ControlEvent::EditingDidBegin);
    first->addTarget([&](Control&) { events.push_back("first ended"); }, ControlEvent::EditingDidEnd);
    auto began = NotificationCenter::defaultCenter().addObserver(
        kTextFieldTextDidBeginEditingNotification, [&](const foundation::Notification& n) {
            events.push_back(n.objectAs<TextField>() == first ? "note began first" : "note began other");
        });

    ASSERT_TRUE(first->becomeFirstResponder());
    EXPECT_TRUE(first->isEditing());
    EXPECT_EQ(Responder::currentFirstResponder(), first);
    // The control event comes before the notification.
    EXPECT_EQ(events, (std::vector<std::string>{"first began", "note began first"}));

    // The current one must agree to let go.
    delegate->allowEnd = false;
    // The first field's delegate is asked to end and refuses, so the second cannot take the focus
    // and the first keeps it.
    EXPECT_FALSE(second->becomeFirstResponder());
    EXPECT_TRUE(first->isFirstResponder());
    delegate->allowEnd = true;
    ASSERT_TRUE(second->becomeFirstResponder());
    EXPECT_FALSE(first->isEditing());
    EXPECT_EQ(events.back(), "note began other");

    // endEditing on an ancestor resigns; a refusing delegate loses only to force.
    delegate->allowEnd = false;
    // Without force the refusing delegate keeps the focus; with force the window ends editing and
    // no field is first responder.
    EXPECT_FALSE(window()->endEditing(false));
    EXPECT_TRUE(window()->endEditing(true));
    EXPECT_EQ(Responder::currentFirstResponder(), nullptr);
    delegate->allowEnd = true;

    delegate->allowBegin = false;
    // Refused either by the delegate's begin answer or by the field being disabled.
    EXPECT_FALSE(first->becomeFirstResponder());
    delegate->allowBegin = true;
    first->setEnabled(false);
    EXPECT_FALSE(first->becomeFirstResponder());
    first->setEnabled(true);

    // Leaving the window gives the focus up.
    ASSERT_TRUE(first->becomeFirstResponder());
    // Removal from the window resigns the focus and sends EditingDidEnd.
    first->removeFromSuperview();
    EXPECT_FALSE(first->isFirstResponder());
    EXPECT_EQ(events.back(), "first ended");
}

// A field's keyboard replacements stand at the bottom of its window while it has the focus,
// the accessory above the input view, and go with the focus however it goes; a field without
// them shows nothing, and a second field's focus takes the first one's away.
TEST_F(TextFieldTest, InputViewsStandAtTheWindowsBottomWhileTheFieldHasTheFocus) {
    auto shown = [&]() -> std::shared_ptr<View> {
        for (const auto& v : window()->subviews()) {
            // The input views container is found by its identifier among the window's direct
            // subviews.
            if (v->accessibilityIdentifier() == TextField::kInputViewsId) return v;
        }
        return nullptr;
    };
    const Rect win = window()->bounds();
    auto wheel = View::make({0, 0, 10, 200});
    auto bar = View::make();
    auto picked = addField();
    picked->setInputView(wheel);
    picked->setInputAccessoryView(bar);
    auto plain = addField({20, 200, 200, 40});
    EXPECT_FALSE(shown());

    ASSERT_TRUE(picked->becomeFirstResponder());
    auto container = shown();
    ASSERT_TRUE(container);
    // The container's height, 244, is the wheel's 200 points plus 44 above them for the bar, and
    // it sits flush with the window's bottom edge.
    EXPECT_EQ(container->frame(), (Rect{0, win.maxY() - 244, win.width(), 244}));
    EXPECT_EQ(bar->frame(), (Rect{0, 0, win.width(), TextField::kDefaultAccessoryHeight}));
    EXPECT_EQ(wheel->frame(), (Rect{0, 44, win.width(), 200}));
    EXPECT_EQ(window()->subviews().back(), container) << "in front of everything";

    ASSERT_TRUE(plain->becomeFirstResponder());
    EXPECT_FALSE(shown()) << "the other field has none";
    // When the other field takes the focus, the wheel is taken out of the window along with the
    // container.
    EXPECT_FALSE(wheel->window());

    struct Ending {
        const char* name;
        std::function<void()> end;
    };
    const std::vector<Ending> endings = {
        {"resigning", [&] { picked->resignFirstResponder(); }},
        {"a forced end of editing", [&] { window()->endEditing(true); }},
        {"leaving the window", [&] { picked->removeFromSuperview(); }},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        // The previous ending may have removed the field from the window, so it is put back before
        // it takes the focus again.
        if (!picked->superview()) window()->addSubview(picked);
        ASSERT_TRUE(picked->becomeFirstResponder());
        ASSERT_TRUE(shown());
        ending.end();
        EXPECT_FALSE(shown());
    }
}

TEST_F(TextFieldTest, ReturnKeyAsksTheDelegateAndSendsDidEndOnExitOnYes) {
    auto field = addField();
    int exits = 0;
    field->addTarget([&](Control&) { ++exits; }, ControlEvent::EditingDidEndOnExit);
    field->setReturnKeyType(TextInput::ReturnKeyType::Send);

    // The newline is not inserted: it asks shouldReturn and, on yes, sends EditingDidEndOnExit
    // once.
    EXPECT_TRUE(TextInputDriver::type(field, "hi\n"));
    EXPECT_EQ(field->text(), "hi");
    EXPECT_EQ(exits, 1);
    delegate->answerReturn = false;
    // With the delegate answering no, the press returns false and no exit event is sent;
    // shouldReturn was asked for both presses.
    EXPECT_FALSE(TextInputDriver::pressReturn(field));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "shouldReturn"), 2);
}

TEST_F(TextFieldTest, SecretTextNeverShowsInDumpsFindersOrLogLines) {
    std::vector<std::string> lines;
    // Every log line written while typing, pasting and dumping is captured, so any secret reaching
    // a log would be found below.
    foundation::Log::setCapture([&](const std::string& line) { lines.push_back(line); });

    auto password = addField();
    password->setSecureTextEntry(true);
    password->setPlaceholder("password");
    auto hidden = addField({0, 0, 120, 40});
    hidden->setSecret(true);
    // A field is marked secret separately from secure entry, here with clear text colour too; its
    // displayed text must also be empty.
    hidden->setTextColor(Color::clear());
    auto plain = addField({0, 300, 120, 40});

    TextInputDriver::type(password, "hunter2");
    TextInputDriver::paste(hidden, "246810");
    plain->setText("visible");

    const std::string dump = ViewDump::dump(*window());
    // Capture is removed before the checks, so nothing after it is kept in lines.
    foundation::Log::setCapture(nullptr);

    EXPECT_EQ(password->text(), "hunter2");  // the program still reads it
    EXPECT_EQ(password->displayedText(), "");
    EXPECT_EQ(hidden->displayedText(), "");
    for (const char* secret : {"hunter2", "246810"}) {
        EXPECT_EQ(dump.find(secret), std::string::npos) << dump;
        for (const auto& line : lines) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    // The dump still shows the placeholder and the secure and secret flags, only not the text.
    EXPECT_NE(dump.find("placeholder=\"password\" secure=1 secret=1"), std::string::npos) << dump;
    EXPECT_NE(dump.find("text=\"visible\""), std::string::npos) << dump;

    // Toggling secure entry keeps the text; copying a secret is never offered.
    password->setSelectedRange({0, 7});
    // With all seven units selected, Copy is refused while entry is secure and allowed again once
    // it is off.
    EXPECT_FALSE(password->canPerformAction(TextInput::EditAction::Copy));
    password->setSecureTextEntry(false);
    EXPECT_EQ(password->displayedText(), "hunter2");
    EXPECT_TRUE(password->canPerformAction(TextInput::EditAction::Copy));
}

TEST_F(TextFieldTest, EditMenuOffersWhatTheFieldAllowsAndHidesOnResign) {
    auto field = addField();
    field->setText("abc");
    ASSERT_TRUE(TextInputDriver::showEditMenu(field));
    EXPECT_TRUE(EditMenu::shared().isMenuVisible());
    EXPECT_EQ(EditMenu::shared().targetView(), field);
    // With no selection the default field offers Paste, Select and SelectAll only.
    EXPECT_EQ(EditMenu::shared().actions(),
              (std::vector<TextInput::EditAction>{TextInput::EditAction::Paste, TextInput::EditAction::Select,
                                                  TextInput::EditAction::SelectAll}));
    field->resignFirstResponder();
    EXPECT_FALSE(EditMenu::shared().isMenuVisible());

    // A field without paste keeps the other actions and refuses a pasted text.
    auto guarded = addField<NoPasteField>({0, 0, 100, 30});
    guarded->setText("12");
    guarded->setSelectedRange({0, 2});
    ASSERT_TRUE(TextInputDriver::showEditMenu(guarded));
    // With both digits selected, the field offers Cut, Copy and Delete, and none of the actions it
    // refuses.
    EXPECT_EQ(EditMenu::shared().actions(),
              (std::vector<TextInput::EditAction>{TextInput::EditAction::Cut, TextInput::EditAction::Copy,
                                                  TextInput::EditAction::Delete}));
    EXPECT_FALSE(TextInputDriver::paste(guarded, "123"));
    EXPECT_EQ(guarded->text(), "12");
    // The refused paste leaves the text alone and the menu hidden.
    EXPECT_FALSE(EditMenu::shared().isMenuVisible());
    EXPECT_TRUE(TextInputDriver::type(guarded, "3"));
    // Typing replaces the selected "12" with "3".
    EXPECT_EQ(guarded->text(), "3");

    // Hiding the menu while asked wins over allowed actions.
    auto hiding = addField<MenuHidingField>({0, 50, 100, 30});
    hiding->setText("abc");
    // The field hides the menu while being asked, so showing it fails.
    EXPECT_FALSE(TextInputDriver::showEditMenu(hiding));
    EXPECT_FALSE(EditMenu::shared().isMenuVisible());

    EditMenu::shared().setMenuVisible(true);  // no target: stays hidden
    EXPECT_FALSE(EditMenu::shared().isMenuVisible());
}

TEST_F(TextFieldTest, SideViewsFollowTheirModesAndOverriddenRects) {
    auto field = addField<RaisedRightViewField>({0, 0, 200, 40});
    auto title = Label::make({0, 0, 40, 14});
    auto icon = View::make({0, 0, 20, 20});
    field->setRightView(title);
    field->setRightViewMode(TextField::ViewMode::Always);
    field->setLeftView(icon);
    field->setLeftViewMode(TextField::ViewMode::WhileEditing);
    field->layoutIfNeeded();

    EXPECT_EQ(title->superview(), field);
    // The 200-point field puts the 40-point title at x 160; centred in 40 points it would be at y
    // 13, and the subclass raises it to 12.
    EXPECT_EQ(title->frame(), (Rect{160, 12, 40, 14}));
    EXPECT_FALSE(title->isHidden());
    EXPECT_TRUE(icon->isHidden());
    // The right view takes the last 40 points, so text gets 160; the left view counts only while
    // editing.
    EXPECT_EQ(field->textRectForBounds(field->bounds()), (Rect{0, 0, 160, 40}));

    ASSERT_TRUE(field->becomeFirstResponder());
    field->layoutIfNeeded();
    EXPECT_FALSE(icon->isHidden());
    // Once editing, the 20-point icon is centred at y 10 and the text rect starts after it, 200 -
    // 20 - 40 = 140 wide.
    EXPECT_EQ(icon->frame(), (Rect{0, 10, 20, 20}));
    EXPECT_EQ(field->textRectForBounds(field->bounds()), (Rect{20, 0, 140, 40}));

    field->setRightView(nullptr);
    // Replacing the right view with null takes the old view out of the field.
    EXPECT_EQ(title->superview(), nullptr);
}

TEST_F(TextFieldTest, MarkedTextIsSetWhenTheCompositionEditIsReported) {
    auto field = addField();
    std::vector<bool> markedAtChange;
    field->addTarget([&](Control& c) { markedAtChange.push_back(static_cast<TextField&>(c).markedTextRange().has_value()); },
                     ControlEvent::EditingChanged);
    field->setText("a");
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(field->setMarkedText("ni"));
    // Marked text goes in at the caret after "a", so it covers units 1 and 2.
    EXPECT_EQ(field->markedTextRange(), (Utf16Range{1, 2}));
    EXPECT_TRUE(field->setMarkedText("nih"));
    EXPECT_EQ(field->text(), "anih");
    // Replacing the marked range with the composed characters commits them, and the marked range
    // is gone.
    EXPECT_TRUE(field->replace(*field->markedTextRange(), "\xE4\xBD\xA0\xE5\xA5\xBD"));
    EXPECT_EQ(field->text(), "a\xE4\xBD\xA0\xE5\xA5\xBD");
    EXPECT_FALSE(field->markedTextRange().has_value());
    // The third EditingChanged already sees no marked range, so marking is settled before the
    // event is sent.
    EXPECT_EQ(markedAtChange, (std::vector<bool>{true, true, false}));
}

TEST_F(TextFieldTest, KeyboardNotificationsCarryFramesDurationAndCurve) {
    std::vector<std::string> seen;
    std::vector<KeyboardNotification> infos;
    auto change = NotificationCenter::defaultCenter().addObserver(
        kKeyboardWillChangeFrameNotification, [&](const foundation::Notification& n) {
            seen.push_back("change");
            infos.push_back(KeyboardNotification::from(n));
        });
    auto show = NotificationCenter::defaultCenter().addObserver(
        kKeyboardWillShowNotification, [&](const foundation::Notification&) { seen.push_back("show"); });
    auto hide = NotificationCenter::defaultCenter().addObserver(
        kKeyboardWillHideNotification, [&](const foundation::Notification&) { seen.push_back("hide"); });

    TextInputDriver::showKeyboard(216, 0.25);
    TextInputDriver::hideKeyboard(216, 0.25);
    // Each will-show or will-hide is preceded by a will-change-frame.
    EXPECT_EQ(seen, (std::vector<std::string>{"change", "show", "change", "hide"}));
    ASSERT_EQ(infos.size(), 2u);
    const double height = KeyboardNotification::applicationFrameHeight();
    EXPECT_EQ(height, 667);
    // The keyboard ends 216 points above the 667-point bottom, 667 - 216 = 451, and begins just
    // below it.
    EXPECT_EQ(infos[0].endFrame, (Rect{0, 451, 375, 216}));
    EXPECT_EQ(infos[0].beginFrame, (Rect{0, 667, 375, 216}));
    EXPECT_EQ(infos[0].endFrame.origin.y - height, -216);
    // On hiding the end frame's top equals the height, so the difference is 0.
    EXPECT_EQ(infos[1].endFrame.origin.y - height, 0);
    EXPECT_DOUBLE_EQ(infos[0].duration, 0.25);
    EXPECT_EQ(infos[0].curve, 7);
    // Shifting 7 left 16 bits gives 0x70000.
    EXPECT_EQ(infos[0].curve << 16, 0x70000);

    // Becoming first responder posts nothing by itself.
    seen.clear();
    auto field = addField();
    field->becomeFirstResponder();
    // Showing and hiding the keyboard are posted only through the driver here, not by taking the
    // focus.
    EXPECT_TRUE(seen.empty());
}

// The edit path keeps its own counts (so that typing stays linear); after any edit, anywhere,
// with any bytes, they must agree with the text counted afresh.
TEST_F(TextFieldTest, EditsAnywhereKeepTheCountsOfTheWholeText) {
    // The text an edit gives, counted over the whole text as the edit path's contract says.
    const auto expectedAfter = [](const std::string& text, Utf16Range range, const std::string& inserted) {
        // Reference for one replace: clamps the location to the length, snaps start and end to
        // character boundaries through byte offsets, and returns the new text with the caret after
        // the inserted units.
        const std::size_t length = Utf16::length(text);
        const std::size_t location = std::min(range.location, length);
        const std::size_t start = Utf16::utf16Offset(text, Utf16::byteOffset(text, location));
        // The length is clamped to what lies after the location, so {2,5} on a 4-unit text ends at
        // unit 4.
        const std::size_t endWanted = std::min(length, location + std::min(range.length, length - location));
        std::size_t end = Utf16::utf16Offset(text, Utf16::byteOffset(text, endWanted));
        // If mapping the end through bytes brought it below the wanted unit, it fell inside a
        // pair; adding 2 and clamping takes the whole pair, e.g. {1,1} on "a" plus a pair gives an
        // end of 1, then 3.
        if (end < endWanted) end = std::min(length, end + 2);
        return std::make_pair(Utf16::replace(text, {start, end - start}, inserted), start + Utf16::length(inserted));
    };
    // Valid pieces (a letter, a CJK character, a pair, a combining mark, nothing), then bytes
    // that are no UTF-8 on their own.
    const std::vector<std::string> valid = {"a", "\xE5\xA5\xBD", "\xF0\x9F\x98\x80", "", "\xCC\x81", "xy"};
    // Bytes that are not UTF-8 on their own, used only in the last round.
    const std::vector<std::string> bytes = {"\xFF", "\xA5\xBD", "\xE5", "\xF0\x9F"};
    auto field = addField();
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t n) {
        // A linear congruential step with unsigned wraparound; the fixed seed makes every run draw
        // the same edits.
        seed = seed * 1103515245u + 12345u;
        // The low 8 bits are dropped before the modulo, and the result lies in [0, n).
        return (seed >> 8) % n;
    };
    for (int i = 0; i < 2000; ++i) {
        SCOPED_TRACE(i);
        // Three rounds over valid text (one from a text with a pair in it), the last with
        // broken bytes from the start and in the edits.
        const bool broken = i >= 1500;
        // Resets at 0, 500, 1000 and 1500; the last round starts from bytes that are no UTF-8.
        if (i % 500 == 0) field->setText(broken ? "\xC3(bad" : i == 1000 ? "\xF0\x9F\x98\x80go" : "start");
        // In the broken round half the edits draw from the bad bytes.
        const auto& pieces = broken && next(2) == 0 ? bytes : valid;
        const std::string before = field->text();
        const std::size_t length = Utf16::length(before);
        // Mostly at the caret, as typing is; now and then anywhere, or past the end.
        Utf16Range range = field->selectedRange();
        // One edit in four picks a location up to two units past the end and a length from 0 to 2,
        // which tests clamping.
        if (next(4) == 0) range = {next(static_cast<std::uint32_t>(length + 3)), next(3)};
        const std::string inserted = pieces[next(static_cast<std::uint32_t>(pieces.size()))];
        const auto [text, caret] = expectedAfter(before, range, inserted);
        // Replace must succeed for every range and bytes, so the field's stored counts, caret and
        // text can be compared to the reference.
        ASSERT_TRUE(field->replace(range, inserted));
        ASSERT_EQ(field->text(), text);
        ASSERT_EQ(field->textLength(), Utf16::length(text));
        ASSERT_EQ(field->selectedRange().location, caret);
    }
}
