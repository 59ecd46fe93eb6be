/*
 * Tests a text field bound to a regular expression. For patterns made of one repeated character
 * class, typed, deleted and pasted text is kept only while it is a prefix that could still match.
 * Other patterns let any text in and are judged only as a whole by textMatchesPattern. The
 * subclass shows that setFrame and canPerformAction can be overridden.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TextInputDriver.h"
#include "support/UiTest.h"
#include "ui/PatternTextField.h"

using namespace ui;
using qvtest::TextInputDriver;

namespace {

// A six-cell code field: no edit menu at all, and a frame that keeps its height.
class CodeField : public PatternTextField {
public:
    using PatternTextField::PatternTextField;
    // Every frame passed to setFrame, in order, so the test can see that the override was reached.
    std::vector<Rect> frames;
    void setFrame(const Rect& frame) override {
        frames.push_back(frame);
        PatternTextField::setFrame(frame);
    }
    // Refuses every edit action, paste included, whatever the pattern would allow.
    bool canPerformAction(EditAction) override { return false; }
};

class PatternTextFieldTest : public UiTest {
protected:
    // Places the field at (10, 100), 300 by 40, applies the pattern before the field joins the
    // window, and returns it typed as T.
    template <class T = PatternTextField>
    std::shared_ptr<T> addField(const std::string& pattern) {
        auto f = foundation::Object::create<T>(Rect{{10, 100}, {300, 40}});
        f->setPattern(pattern);
        window()->addSubview(f);
        return f;
    }
};

TEST_F(PatternTextFieldTest, ARepeatedClassPatternLimitsTypingToPromisingPrefixes) {
    auto field = addField(R"(^\d{6}$)");
    EXPECT_TRUE(field->checksPartialText());
    // Only the letter is rejected, leaving 123, which is a valid prefix but not yet a full match.
    TextInputDriver::type(field, "12a3");
    EXPECT_EQ(field->text(), "123");
    EXPECT_FALSE(field->textMatchesPattern());
    // Only three of these five digits fit, so the text stops at six digits.
    TextInputDriver::type(field, "45678");
    EXPECT_EQ(field->text(), "123456");
    EXPECT_TRUE(field->textMatchesPattern());
    EXPECT_TRUE(TextInputDriver::deleteBackward(field, 2));
    EXPECT_EQ(field->text(), "1234");
    // Full-width digits are not ASCII digits.
    TextInputDriver::type(field, "\xEF\xBC\x95");
    EXPECT_EQ(field->text(), "1234");
}

TEST_F(PatternTextFieldTest, PrefixRuleForEachSupportedShape) {
    struct Case {
        const char* pattern;
        const char* text;
        bool accepted;
    };
    // \d{2,4} without anchors still rejects 12345, so the whole text is judged. A bounded count
    // limits the length, while an unbounded one such as {3,} or * accepts any number of class
    // characters.
    const Case cases[] = {
        {R"(^\d{6}$)", "", true},          {R"(^\d{6}$)", "1234567", false},
        {R"(\d{2,4})", "1", true},          {R"(\d{2,4})", "12345", false},
        {R"(^[A-Za-z]+$)", "abcXYZ", true}, {R"(^[A-Za-z]+$)", "ab1", false},
        {R"([0-9]{3,})", "12", true},       {R"(^x*$)", "xxxx", true},
        {R"(^x*$)", "xy", false},           {R"(^.{0,3}$)", "abcd", false},
    };
    for (const auto& c : cases) {
        auto field = PatternTextField::make();
        field->setPattern(c.pattern);
        EXPECT_TRUE(field->checksPartialText()) << c.pattern;
        EXPECT_EQ(field->acceptsText(c.text), c.accepted) << c.pattern << " / " << c.text;
    }
}

TEST_F(PatternTextFieldTest, OtherPatternsOnlyJudgeTheFinalText) {
    // A literal digit followed by a class is not a single repeated class, so partial text is not
    // checked.
    auto field = addField(R"(^1[3-9]\d{9}$)");
    EXPECT_FALSE(field->checksPartialText());
    TextInputDriver::type(field, "1x");
    EXPECT_EQ(field->text(), "1x");
    EXPECT_FALSE(field->textMatchesPattern());
    field->setText("13800138000");
    EXPECT_TRUE(field->textMatchesPattern());

    // No pattern, or an invalid one, limits nothing.
    for (const char* pattern : {"", "([a-"}) {
        auto free = addField(pattern);
        TextInputDriver::type(free, "a1!");
        EXPECT_EQ(free->text(), "a1!") << pattern;
        EXPECT_TRUE(free->textMatchesPattern()) << pattern;
    }
}

TEST_F(PatternTextFieldTest, SubclassesOverrideTheFrameAndTheEditMenu) {
    auto field = addField<CodeField>(R"(^\d{6}$)");
    field->setFrame({{15, 20}, {270, 45}});
    ASSERT_FALSE(field->frames.empty());
    EXPECT_EQ(field->frames.back(), (Rect{15, 20, 270, 45}));
    TextInputDriver::type(field, "12");
    // These digits would make a valid 123456, so the refusal comes from canPerformAction, not from
    // the pattern.
    EXPECT_FALSE(TextInputDriver::paste(field, "3456"));
    EXPECT_EQ(field->text(), "12");

    // The plain field keeps the default menu: a pasted prefix goes in, a bad one does not.
    auto plain = addField(R"(^\d{6}$)");
    EXPECT_TRUE(TextInputDriver::paste(plain, "3456"));
    // 3456 followed by 789 would be seven digits, more than the pattern allows.
    EXPECT_FALSE(TextInputDriver::paste(plain, "789"));
    EXPECT_EQ(plain->text(), "3456");
}

}  // namespace
