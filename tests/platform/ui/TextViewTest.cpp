/*
 * Tests for TextView editing, placeholders and secrecy, driving input through TextInputDriver in a
 * test window. CountingDelegate records each change the view reports and cuts the text to 10
 * UTF-16 units from inside textViewDidChange. The first test checks this cut, the delegate's veto
 * and the editable flag, and that the text-change notification follows the same edits. The other
 * tests check that each view owns its placeholder label and that a secret view keeps its text out
 * of view dumps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/NotificationCenter.h"
#include "foundation/Utf16.h"
#include "support/TextInputDriver.h"
#include "support/UiTest.h"
#include "support/ViewDump.h"
#include "ui/TextInputNotifications.h"
#include "ui/TextView.h"

using namespace ui;
using foundation::NotificationCenter;
using foundation::Utf16;
using foundation::Utf16Range;
using qvtest::TextInputDriver;

namespace {

// Counts changes and keeps the text to 10 units by cutting it in code, as a
// dialog with a character counter does.
class CountingDelegate : public foundation::Object, public TextViewDelegate {
public:
    std::vector<std::string> changes;
    bool refuse = false;
    // While refuse is set, returning false rejects every edit before it is applied.
    bool textViewShouldChangeText(TextView&, Utf16Range, std::string_view) override { return !refuse; }
    void textViewDidChange(TextView& view) override {
        // setText called from inside this callback is not a user edit, so it does not call back
        // here again; a 12-unit paste ends as its first 10 units.
        if (Utf16::length(view.text()) > 10) view.setText(Utf16::prefix(view.text(), 10));
        changes.push_back(view.text());
    }
};

}  // namespace

class TextViewTest : public UiTest {
protected:
    // Each view is added to the test window before the driver types into it.
    std::shared_ptr<TextView> addTextView(const Rect& frame) {
        auto v = TextView::make(frame);
        window()->addSubview(v);
        return v;
    }
};

TEST_F(TextViewTest, DidChangeFollowsEveryUserEditButNotATextSetInCode) {
    auto view = addTextView({0, 0, 300, 90});
    auto delegate = foundation::Object::create<CountingDelegate>();
    view->setDelegate(delegate);
    std::vector<std::string> notes;
    auto token = NotificationCenter::defaultCenter().addObserver(
        kTextViewTextDidChangeNotification, [&](const foundation::Notification& n) {
            auto edited = n.objectAs<TextView>();
            ASSERT_TRUE(edited);
            notes.push_back(edited == view ? view->text() : "other view");
        });

    TextInputDriver::type(view, "ab");
    TextInputDriver::paste(view, "cdefghijkl");  // cut back to ten by the delegate
    TextInputDriver::deleteBackward(view);
    TextInputDriver::pressReturn(view);
    // Typing gives one change per character. The paste after "ab" makes 12 units, which the
    // delegate cuts to "abcdefghij". The delete and the return then give the last two changes.
    EXPECT_EQ(delegate->changes, (std::vector<std::string>{"a", "ab", "abcdefghij", "abcdefghi", "abcdefghi\n"}));
    // The notification observer sees the text already cut, so its record matches the delegate's.
    EXPECT_EQ(notes, delegate->changes);

    view->setText("set in code");
    delegate->refuse = true;
    TextInputDriver::type(view, "x");
    // A refused paste returns false, and neither the delegate nor the observer hears of it, so
    // each keeps its five entries.
    EXPECT_FALSE(TextInputDriver::paste(view, "y"));
    EXPECT_EQ(view->text(), "set in code");
    EXPECT_EQ(delegate->changes.size(), 5u);
    EXPECT_EQ(notes.size(), 5u);

    // A view that cannot be edited takes no typing.
    view->setEditable(false);
    delegate->refuse = false;
    TextInputDriver::type(view, "z");
    EXPECT_EQ(view->text(), "set in code");
}

TEST_F(TextViewTest, EachViewHasItsOwnPlaceholderHiddenWhileItHoldsText) {
    auto first = addTextView({15, 15, 300, 90});
    auto second = addTextView({15, 200, 300, 20});
    first->setPlaceholder("写下您的评价");
    second->setPlaceholder("请输入举报详情");

    ASSERT_TRUE(first->placeholderLabel());
    ASSERT_TRUE(second->placeholderLabel());
    EXPECT_NE(first->placeholderLabel(), second->placeholderLabel());
    EXPECT_EQ(first->placeholderLabel()->superview(), first);
    // Each label sits 10 in from the left and is as wide as the view. It is 30 high in the 90-high
    // view and 20 high in the 20-high one.
    EXPECT_EQ(first->placeholderLabel()->frame(), (Rect{10, 0, 300, 30}));
    EXPECT_EQ(second->placeholderLabel()->frame(), (Rect{10, 0, 300, 20}));
    EXPECT_EQ(first->placeholderLabel()->textColor(), Color::lightGray());

    TextInputDriver::type(first, "好");
    EXPECT_TRUE(first->placeholderLabel()->isHidden());
    EXPECT_FALSE(second->placeholderLabel()->isHidden());
    TextInputDriver::deleteBackward(first);
    EXPECT_FALSE(first->placeholderLabel()->isHidden());

    // Text set in code covers the placeholder too; a second placeholder reuses the label.
    second->setText("from code");
    EXPECT_TRUE(second->placeholderLabel()->isHidden());
    auto label = second->placeholderLabel();
    second->setPlaceholder("new");
    EXPECT_EQ(second->placeholderLabel(), label);
    EXPECT_EQ(label->text(), "new");
    EXPECT_TRUE(label->isHidden());

    // Changing the font reaches that view's own placeholder only.
    first->setFont(Font::systemFont(13));
    EXPECT_EQ(first->font(), Font::systemFont(13));
    EXPECT_EQ(first->placeholderLabel()->font(), Font::systemFont(13));
    EXPECT_NE(second->placeholderLabel()->font(), Font::systemFont(13));
}

TEST_F(TextViewTest, SecretTextViewsKeepTheirTextOutOfDumps) {
    auto view = addTextView({0, 0, 200, 60});
    view->setSecret(true);
    TextInputDriver::type(view, "private note");
    const std::string dump = qvtest::ViewDump::dump(*window());
    // The dump must leave out the typed text yet still list the view's type, while the view itself
    // keeps the text.
    EXPECT_EQ(dump.find("private"), std::string::npos) << dump;
    EXPECT_NE(dump.find("TextView"), std::string::npos) << dump;
    EXPECT_EQ(view->text(), "private note");
}
