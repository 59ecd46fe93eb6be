/*
 * Checks the helper that attaches a placeholder label to a text view. Each view gets its own label
 * inside it. The label hides while the view holds text and shows again once the view is emptied,
 * whichever delegate the view has. The helper's font setter reaches both the text and the label,
 * including a label made after the font was set. Views are added to the fixture's window so that
 * typing through the input driver reaches them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/NotificationCenter.h"
#include "shell/TextViewPlaceholder.h"
#include "support/TextInputDriver.h"
#include "support/UiTest.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/TextView.h"
#include "ui/TextViewDelegate.h"

namespace {

using shell::TextViewPlaceholder;
using qvtest::TextInputDriver;

class TextViewPlaceholderTest : public UiTest {
protected:
    std::shared_ptr<ui::TextView> addTextView(const ui::Rect& frame) {
        auto view = ui::TextView::make(frame);
        window()->addSubview(view);
        return view;
    }
    // A view counts as showing its placeholder only if a label exists and is not hidden, so a view
    // that never got a placeholder is never reported as showing one.
    static bool placeholderShows(const ui::TextView& view) {
        const auto& label = TextViewPlaceholder::placeholderLabel(view);
        return label && !label->isHidden();
    }
};

// Counts change callbacks only. It shows that edits still reach a delegate a screen installs, and
// that the placeholder keeps following the text while that delegate is in place.
class CountingDelegate : public ui::TextViewDelegate {
public:
    void textViewDidChange(ui::TextView&) override { ++changes; }
    int changes = 0;
};

TEST_F(TextViewPlaceholderTest, EachTextViewHidesOnlyItsOwnPlaceholder) {
    auto feedback = addTextView({10, 100, 300, 120});
    auto hint = addTextView({10, 300, 300, 20});
    TextViewPlaceholder::setPlaceholder(*feedback, "请输入您的意见");
    TextViewPlaceholder::setPlaceholder(*hint, "说点什么");

    EXPECT_EQ(TextViewPlaceholder::placeholder(*feedback), "请输入您的意见");
    const auto& label = TextViewPlaceholder::placeholderLabel(*feedback);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "请输入您的意见");
    EXPECT_EQ(label->superview(), feedback);
    // The label sits 10 in from the view's left at the top, as wide as the view (300); its
    // expected height is 30 inside the 120-tall view but only 20 inside the 20-tall one.
    EXPECT_EQ(label->frame(), (ui::Rect{10, 0, 300, 30}));
    EXPECT_EQ(TextViewPlaceholder::placeholderLabel(*hint)->frame(), (ui::Rect{10, 0, 300, 20}));
    EXPECT_EQ(label->textColor(), ui::Color::lightGray());
    EXPECT_NE(TextViewPlaceholder::placeholderLabel(*hint), label);

    // One typed character hides the first view's label only; the second view, still empty, keeps
    // showing its own.
    ASSERT_TRUE(TextInputDriver::type(feedback, "好"));
    EXPECT_FALSE(placeholderShows(*feedback));
    EXPECT_TRUE(placeholderShows(*hint));

    ASSERT_TRUE(TextInputDriver::type(hint, "hi"));
    // Deleting that character empties the first view again, so its label returns, while the second
    // view, now holding text, hides its label.
    ASSERT_TRUE(TextInputDriver::deleteBackward(feedback));
    EXPECT_TRUE(placeholderShows(*feedback));
    EXPECT_FALSE(placeholderShows(*hint));
}

TEST_F(TextViewPlaceholderTest, PlaceholderFollowsTheTextWhateverTheDelegate) {
    auto view = addTextView({0, 0, 200, 80});
    view->setText("draft");
    TextViewPlaceholder::setPlaceholder(*view, "写点什么");
    EXPECT_FALSE(placeholderShows(*view));  // never drawn over text that is already there

    // A screen taking the delegate afterwards hears the edits and the placeholder still follows.
    auto delegate = std::make_shared<CountingDelegate>();
    view->setDelegate(delegate);
    // Five backward deletes remove the five characters of "draft"; each one is a separate change
    // the delegate hears, giving 5, and the placeholder shows after the last.
    ASSERT_TRUE(TextInputDriver::deleteBackward(view, 5));
    EXPECT_TRUE(placeholderShows(*view));
    EXPECT_EQ(delegate->changes, 5);

    // Changing the placeholder keeps one label.
    TextViewPlaceholder::setPlaceholder(*view, "再写点什么");
    EXPECT_EQ(TextViewPlaceholder::placeholderLabel(*view)->text(), "再写点什么");
    // The label is the view's only subview, so a second placeholder reuses the existing label
    // instead of stacking another one.
    EXPECT_EQ(view->subviews().size(), 1u);
}

TEST_F(TextViewPlaceholderTest, SetFontReachesTextAndPlaceholder) {
    auto view = addTextView({0, 0, 200, 80});
    TextViewPlaceholder::setPlaceholder(*view, "写点什么");
    // Going through the helper rather than the view's own setter is what lets the font reach the
    // label as well.
    TextViewPlaceholder::setFont(*view, ui::Font::systemFont(13));
    EXPECT_EQ(view->font(), ui::Font::systemFont(13));
    EXPECT_EQ(TextViewPlaceholder::placeholderLabel(*view)->font(), ui::Font::systemFont(13));

    // A placeholder made later takes the view's font too; a view without one just changes font.
    auto plain = addTextView({0, 100, 200, 80});
    TextViewPlaceholder::setFont(*plain, ui::Font::systemFont(13));
    EXPECT_EQ(plain->font(), ui::Font::systemFont(13));
    TextViewPlaceholder::setPlaceholder(*plain, "later");
    EXPECT_EQ(TextViewPlaceholder::placeholderLabel(*plain)->font(), ui::Font::systemFont(13));
}

}  // namespace
