/*
 * Tests for CorePasswordView, an entry where a hidden text field lies under a row of boxes. Digits
 * typed into the field fill the boxes in order, each filled box shows kDot, and the completion
 * block fires when exactly the set number of digits is present. The fixture adds the entry to the
 * window and runs a layout pass to create the boxes. A table of Step sequences then drives key
 * typing, insertions at the caret, deletes, restarted input and clearing. Box layout, edit-menu
 * actions, changing the length, a dump that must leave out the digits and observer cleanup on
 * destruction are also checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/NotificationCenter.h"
#include "support/TextInputDriver.h"
#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "support/ViewDump.h"
#include "ui/EditMenu.h"
#include "widgets/CorePasswordView.h"

using namespace ui;
using qvtest::TextInputDriver;
using widgets::CorePasswordBtn;
using widgets::CorePasswordView;

namespace {

class CorePasswordViewTest : public UiTest {
protected:
    std::shared_ptr<CorePasswordView> addEntry(std::vector<std::string>& calls) {
        auto view = CorePasswordView::make({20, 100, 300, 50});
        // The block records each completed password into the caller's vector, which it holds by
        // reference, so that vector must outlive the view.
        view->setPasswordCompeleteBlock([&calls](const std::string& text) { calls.push_back(text); });
        window()->addSubview(view);
        runUntilIdle();  // the layout pass makes btns
        return view;
    }

    // Returns the indices of boxes showing kDot. The typing test expects these to be exactly 0 to
    // password.size() − 1, so filled boxes always form a prefix.
    static std::vector<int> dots(const CorePasswordView& view) {
        std::vector<int> shown;
        for (size_t i = 0; i < view.btns().size(); ++i) {
            if (view.btns()[i]->currentTitle() == CorePasswordView::kDot) shown.push_back(static_cast<int>(i));
        }
        return shown;
    }
};

// One user step on the entry: keys typed one by one, a multi-character
// insertion at the caret (a hardware keyboard or an input method), a
// delete, input started again, or the host clearing the entry.
struct Step {
    enum Kind { Type, Insert, Delete, Begin, Clear } kind;
    std::string text;
};

TEST_F(CorePasswordViewTest, TypingSequencesFillBoxesAndCallTheBlockWithExactlySixDigits) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::string password;
        std::vector<std::string> calls;
        bool editing;
    };
    // Only ASCII digits are kept: the escaped character and the letters leave "12". An insertion
    // that would pass six digits, or that contains a letter, is refused as a whole rather than
    // cut. A full entry stops editing, ignores a seventh digit after restarting, and fires again
    // after a delete and a retype. Clearing empties the entry without a new call.
    const std::vector<Case> cases = {
        {"six digits", {{Step::Type, "123456"}}, "123456", {"123456"}, false},
        {"a seventh after re-entry", {{Step::Type, "123456"}, {Step::Begin, ""}, {Step::Type, "7"}},
         "123456", {"123456"}, true},
        {"delete and retype",
         {{Step::Type, "123456"}, {Step::Begin, ""}, {Step::Delete, ""}, {Step::Type, "9"}},
         "123459", {"123456", "123459"}, false},
        {"letters and full-width digits are refused", {{Step::Type, "1a2B\xEF\xBC\x93"}}, "12", {}, true},
        {"several digits that fit", {{Step::Type, "12"}, {Step::Insert, "3456"}}, "123456", {"123456"}, false},
        {"several digits that do not fit", {{Step::Type, "123"}, {Step::Insert, "4567"}}, "123", {}, true},
        {"digits with a letter among them", {{Step::Insert, "12a4"}}, "", {}, true},
        {"clearing a full entry", {{Step::Type, "123456"}, {Step::Clear, ""}}, "", {"123456"}, false},
        {"typing again after clearing", {{Step::Type, "123456"}, {Step::Clear, ""}, {Step::Type, "654321"}},
         "654321", {"123456", "654321"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> calls;
        auto view = addEntry(calls);
        view->beginInput();
        for (const auto& step : c.steps) {
            switch (step.kind) {
                case Step::Type: TextInputDriver::type(view->tf(), step.text); break;
                case Step::Insert:
                    // Replacing the selected range inserts several characters at once at the
                    // caret, instead of typing key by key.
                    view->tf()->replace(view->tf()->selectedRange(), step.text);
                    break;
                case Step::Delete: TextInputDriver::deleteBackward(view->tf()); break;
                case Step::Begin: view->beginInput(); break;
                case Step::Clear: view->clearPassword(); break;
            }
        }
        EXPECT_EQ(view->password(), c.password);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(view->tf()->isFirstResponder(), c.editing);
        std::vector<int> expectedDots;
        for (int i = 0; i < static_cast<int>(c.password.size()); ++i) expectedDots.push_back(i);
        EXPECT_EQ(dots(*view), expectedDots);
        // Removing the view gives each case a fresh entry.
        view->removeFromSuperview();
    }
}

TEST_F(CorePasswordViewTest, HiddenFieldSitsUnderTheBoxesAndATouchStartsInput) {
    std::vector<std::string> calls;
    auto view = addEntry(calls);
    // Seven subviews: the field first, so it lies under them, plus six 50-wide boxes across the
    // 300-wide view. The boxes take no touches, so a tap on the entry starts input.
    ASSERT_EQ(view->subviews().size(), 7u);
    EXPECT_EQ(view->subviews().front(), view->tf());
    EXPECT_EQ(view->tf()->keyboardType(), TextInput::KeyboardType::NumberPad);
    EXPECT_EQ(view->tf()->textColor(), Color::clear());
    EXPECT_EQ(view->tf()->frame(), view->bounds());
    EXPECT_EQ(view->layer()->cornerRadius(), 4);
    EXPECT_EQ(view->layer()->borderColor(), Color::black().withAlpha(0.6));
    ASSERT_EQ(view->btns().size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(view->btns()[i]->frame(), (Rect{i * 50.0, 0, 50, 50}));
        EXPECT_FALSE(view->btns()[i]->isUserInteractionEnabled());
    }

    EXPECT_TRUE(qvtest::TouchDriver::tap(*view));
    EXPECT_TRUE(view->tf()->isFirstResponder());
    view->endInput();
    EXPECT_FALSE(view->tf()->isFirstResponder());

    // The edit menu never offers paste, select or select-all; copying a secret is never offered.
    TextInputDriver::type(view->tf(), "12");
    // Pasting is refused, and the menu that appears offers no paste, select, select-all or copy.
    EXPECT_FALSE(TextInputDriver::paste(view->tf(), "3456"));
    TextInputDriver::showEditMenu(view->tf());
    for (auto action : EditMenu::shared().actions()) {
        EXPECT_NE(action, TextInput::EditAction::Paste);
        EXPECT_NE(action, TextInput::EditAction::Select);
        EXPECT_NE(action, TextInput::EditAction::SelectAll);
        EXPECT_NE(action, TextInput::EditAction::Copy);
    }
}

TEST_F(CorePasswordViewTest, ShorterLengthKeepsTheFirstBoxesAndTheNextLayoutWidensThem) {
    std::vector<std::string> calls;
    auto view = addEntry(calls);
    // Shrinking to four keeps the same first four box objects and widens them to 300 / 4 = 75. A
    // fifth typed digit is ignored, so the block receives "9876" once.
    const auto firstFour = std::vector<std::shared_ptr<CorePasswordBtn>>(view->btns().begin(), view->btns().begin() + 4);
    view->setPasswordLength(4);
    runUntilIdle();
    ASSERT_EQ(view->btns().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(view->btns()[i], firstFour[i]);
        EXPECT_EQ(view->btns()[i]->frame(), (Rect{i * 75.0, 0, 75, 50}));
    }
    view->beginInput();
    TextInputDriver::type(view->tf(), "98765");
    EXPECT_EQ(calls, std::vector<std::string>{"9876"});

    view->setPasswordLength(6);
    runUntilIdle();
    EXPECT_EQ(view->btns().size(), 6u);
    // Growing the length back to six still leaves the field as the first subview, under the new
    // boxes.
    EXPECT_EQ(view->subviews().front(), view->tf());
}

// The dump must name the field type and mark it secret. Every quoted text in it must be kDot, and
// no password digit may appear right after a quote.
TEST_F(CorePasswordViewTest, ADumpOfAFilledEntryHoldsNoDigit) {
    std::vector<std::string> calls;
    auto view = addEntry(calls);
    view->beginInput();
    TextInputDriver::type(view->tf(), "918273");
    ASSERT_EQ(calls, std::vector<std::string>{"918273"});
    const std::string dump = qvtest::ViewDump::dump(*view);
    EXPECT_NE(dump.find("CorePasswordTF"), std::string::npos) << dump;
    EXPECT_NE(dump.find("secret=1"), std::string::npos) << dump;
    // Text appears only quoted; every quoted text is a dot.
    for (size_t q = dump.find("text=\""); q != std::string::npos; q = dump.find("text=\"", q + 1)) {
        EXPECT_EQ(dump.compare(q, 6 + 3, std::string("text=\"") + CorePasswordView::kDot + "\""), 0)
            << dump.substr(q, 20);
    }
    for (char d : std::string("918273")) {
        EXPECT_EQ(dump.find(std::string("\"") + d), std::string::npos) << dump;
    }
}

// Adding an entry registers exactly one observer. Once the view is freed, the count returns to its
// earlier value.
TEST_F(CorePasswordViewTest, DestroyedEntryStopsObservingItsField) {
    auto& centre = foundation::NotificationCenter::defaultCenter();
    const size_t before = centre.observerCount();
    std::vector<std::string> calls;
    auto view = addEntry(calls);
    EXPECT_EQ(centre.observerCount(), before + 1);
    std::weak_ptr<CorePasswordView> weak = view;
    view->removeFromSuperview();
    view.reset();
    runUntilIdle();
    ASSERT_TRUE(weak.expired());
    EXPECT_EQ(centre.observerCount(), before);
}

}  // namespace
