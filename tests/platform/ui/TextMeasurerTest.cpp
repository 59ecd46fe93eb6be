/*
 * Tests for font metrics, text measurement and attributed strings. Each expected width comes from
 * the font's own advances, summed by sumAdvances, rather than from fixed numbers. The font tests
 * read the shared face that the "font.path" setting selects. Some of them point that setting at an
 * unreadable path to get fixed fallback metrics, then unset it so later tests see the installed
 * face. The TextMeasurer tests call width, size, boundingRect, layout, sizes and sizeOfLines with
 * width, height and line limits, break modes and leading, and compare the multi-measure path with
 * single measures exactly. The AttributedString tests check UTF-16 run ranges, merging and
 * clamping.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Settings.h"
#include "foundation/Utf16.h"
#include "support/TestWindow.h"
#include "ui/AttributedString.h"
#include "ui/Font.h"
#include "ui/FontFace.h"
#include "ui/TextMeasurer.h"

using namespace ui;
using foundation::Utf16;

namespace {

// Expected widths come from the font's own advances, never from constants.
double sumAdvances(std::u32string_view text, const Font& font) {
    // Adds one advance per code point, in order, with no rounding, so it matches a measurer that
    // sums the same advances.
    double w = 0;
    for (char32_t c : text) w += font.advance(c);
    return w;
}

// Collects the text of each laid-out line, in order, so a whole layout can be compared with one
// vector.
std::vector<std::string> texts(const std::vector<TextLine>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(l.text);
    return out;
}

}  // namespace

// The shared face must have loaded from its path, which is printed on failure. The checks then
// hold for any such face: a CJK advance wider than 'i', advances and line height doubling from 14
// to 28 points, and a negative descender. Line height must equal ascender minus descender, so an
// ascender of 12 with a descender of -3 gives 15.
TEST(FontTest, TheInstalledCjkFaceIsReadAndFontsScaleItsMetrics) {
    ASSERT_TRUE(FontFace::shared().isLoaded()) << FontFace::shared().path();
    const Font f14 = Font::systemFont(14);
    const Font f28 = Font::systemFont(28);
    EXPECT_GT(f14.advance(U'中'), f14.advance(U'i')) << "CJK glyphs are wider than narrow Latin ones";
    EXPECT_GT(f14.advance(U'i'), 0);
    EXPECT_DOUBLE_EQ(f28.advance(U'W'), 2 * f14.advance(U'W'));
    EXPECT_GT(f14.ascender(), 0);
    EXPECT_LT(f14.descender(), 0);
    EXPECT_DOUBLE_EQ(f14.lineHeight(), f14.ascender() - f14.descender());
    EXPECT_DOUBLE_EQ(f28.lineHeight(), 2 * f14.lineHeight());
    EXPECT_GE(f14.leading(), 0);
}

TEST(FontTest, WeightsClampAndBoldNamesMapToTheEmboldenedFace) {
    // Weights clamp to the range -1 to 1, so 5.0 reads back as 1.0 and -7 as -1.0. Semibold counts
    // as bold and Medium does not. By name, "Helvetica-Bold" is bold and "Helvetica" is not.
    const Font regular = Font::systemFont(15);
    const Font heaviest = Font::systemFont(15, 5.0);
    EXPECT_EQ(heaviest.weight(), 1.0);
    EXPECT_EQ(Font::systemFont(15, -7).weight(), -1.0);
    EXPECT_TRUE(heaviest.isBold());
    EXPECT_FALSE(Font::systemFont(15, FontWeight::Medium).isBold());
    EXPECT_TRUE(Font::systemFont(15, FontWeight::Semibold).isBold());

    const Font bold = Font::boldSystemFont(15);
    const Font helveticaBold = Font::named("Helvetica-Bold", 15);
    EXPECT_TRUE(helveticaBold.isBold());
    EXPECT_EQ(helveticaBold.name(), "Helvetica-Bold");
    EXPECT_FALSE(Font::named("Helvetica", 15).isBold());
    // Emboldening adds size/24 to every advance, the space and CJK included, so at 15 points each
    // glyph grows by 0.625. The named bold font and the clamped heaviest weight measure exactly as
    // boldSystemFont does.
    for (char32_t c : std::u32string(U"Ab中 1")) {
        EXPECT_DOUBLE_EQ(bold.advance(c), regular.advance(c) + 15.0 / 24) << static_cast<unsigned>(c);
        EXPECT_DOUBLE_EQ(helveticaBold.advance(c), bold.advance(c));
        EXPECT_DOUBLE_EQ(heaviest.advance(c), bold.advance(c));
    }
    EXPECT_DOUBLE_EQ(bold.lineHeight(), regular.lineHeight()) << "emboldening leaves line metrics alone";
    // A default-constructed Font equals the 17-point system font, and a bold font describes itself
    // as "System-Bold" with its size.
    EXPECT_EQ(Font(), Font::systemFont(17));
    EXPECT_EQ(bold.describe(), "System-Bold 15");
}

TEST(FontTest, AnUnreadableFontFileFallsBackToFixedMetricsAndTheSettingSwitchesBack) {
    auto& settings = foundation::Settings::shared();
    // Settings is shared by every test, so the path is unset at the end to give later tests the
    // installed face again.
    settings.set("font.path", "/nonexistent/font.ttf");
    const Font f = Font::systemFont(20);
    EXPECT_FALSE(FontFace::shared().isLoaded());
    // At 20 points the fallback gives 'a' half an em (10), the CJK glyph a full em (20), and a
    // line height of one em (20).
    EXPECT_DOUBLE_EQ(f.advance(U'a'), 10);
    EXPECT_DOUBLE_EQ(f.advance(U'中'), 20);
    EXPECT_DOUBLE_EQ(f.lineHeight(), 20);
    settings.unset("font.path");
    // Unsetting reloads the face. The Font made during the fallback then measures with the
    // reloaded face, so the test expects a Font to read the shared face at each call.
    EXPECT_TRUE(FontFace::shared().isLoaded());
    EXPECT_NE(f.advance(U'a'), 10);
}

TEST(FontTest, AThreadThatMeasuredBeforeTheSettingChangedMeasuresWithTheNewFace) {
    // Each thread keeps its own copy of the advances; a change of the face must reach it.
    auto& settings = foundation::Settings::shared();
    const Font f = Font::systemFont(20);
    const double installed = f.advance(U'a');
    // before and after carry the worker's two measurements back to the main thread. changed holds
    // the worker until the setting has been changed.
    std::promise<double> before, after;
    std::promise<void> changed;
    auto changedSeen = changed.get_future();
    std::thread worker([&] {
        before.set_value(f.advance(U'a'));
        // Waiting here orders the worker's second measure after the main thread's set call.
        changedSeen.wait();
        after.set_value(f.advance(U'a'));
    });
    EXPECT_DOUBLE_EQ(before.get_future().get(), installed);
    // The change is made on the main thread after the worker has measured once, so the worker must
    // drop its earlier advances to report 10.
    settings.set("font.path", "/nonexistent/font.ttf");
    changed.set_value();
    EXPECT_DOUBLE_EQ(after.get_future().get(), 10) << "the fallback's half em, loaded by the worker";
    worker.join();
    EXPECT_DOUBLE_EQ(f.advance(U'a'), 10);
    settings.unset("font.path");
    EXPECT_DOUBLE_EQ(f.advance(U'a'), installed);
}

TEST(TextMeasurerTest, SingleLineWidthIsTheUnroundedSumOfAdvances) {
    // Weight 5.0 clamps to bold, whose fractional advances make the sum non-integral.
    const Font f = Font::systemFont(14, 5.0);
    const std::string text = "主播 Live 1小时";
    const double expected = sumAdvances(Utf16::toUtf32(text), f);
    EXPECT_DOUBLE_EQ(TextMeasurer::width(text, f), expected);
    // The cast to long drops the fraction, so this check fails if the measurer rounds or truncates
    // widths.
    EXPECT_NE(expected, static_cast<double>(static_cast<long>(expected))) << "fractions are kept";
    EXPECT_DOUBLE_EQ(TextMeasurer::size(text, f).height, f.lineHeight());
    // Empty text measures as zero by zero, not as one line high.
    EXPECT_EQ(TextMeasurer::size("", f), (Size{0, 0}));
    // Hard breaks: the widest line, one line height each; a trailing break adds no line.
    const Size two = TextMeasurer::size("ab\nabcd\n", f);
    // The width is that of the widest line, "abcd". Only two lines count, because the final
    // newline opens none.
    EXPECT_DOUBLE_EQ(two.width, sumAdvances(U"abcd", f));
    EXPECT_DOUBLE_EQ(two.height, 2 * f.lineHeight());
    EXPECT_DOUBLE_EQ(TextMeasurer::size("a\r\nb", f).height, 2 * f.lineHeight()) << "CR LF is one break";
}

TEST(TextMeasurerTest, WrappedRectBreaksAtSpacesAndTreatsZeroAndHugeHeightsAsUnlimited) {
    const Font f = Font::systemFont(15);
    const std::string text = "one two three four";
    // Room for "one two" but not "one two three".
    const double limit = sumAdvances(U"one two thr", f);
    // Zero height and zero line count impose no limit here; the text still splits into two lines.
    const auto lines = TextMeasurer::layout(text, f, {limit, 0, 0, LineBreakMode::WordWrap, false});
    EXPECT_EQ(texts(lines), (std::vector<std::string>{"one two", "three four"}));
    EXPECT_DOUBLE_EQ(lines[0].width, sumAdvances(U"one two", f)) << "the hanging space is not measured";
    // Ranges are a UTF-16 location and length. "one two " takes 8 units, so "three four" starts at
    // 8 and runs for 10.
    EXPECT_EQ(lines[1].range, (foundation::Utf16Range{8, 10}));

    // 0 and FLT_MAX both mean no height limit, and 1000 is simply taller than two lines. All three
    // give the same rect: origin at zero and the width of the wider line, "three four".
    for (double height : {0.0, static_cast<double>(FLT_MAX), 1000.0}) {
        const Rect r = TextMeasurer::boundingRect(text, f, {limit, height});
        EXPECT_EQ(r.origin, (Point{0, 0}));
        EXPECT_DOUBLE_EQ(r.size.width, sumAdvances(U"three four", f)) << height;
        EXPECT_DOUBLE_EQ(r.size.height, 2 * f.lineHeight()) << height;
    }
    // A height limit keeps whole lines, at least one.
    EXPECT_DOUBLE_EQ(TextMeasurer::boundingRect(text, f, {limit, f.lineHeight() * 1.5}).size.height, f.lineHeight());
    // A limit of 1 is less than one line, yet the first line still counts.
    EXPECT_DOUBLE_EQ(TextMeasurer::boundingRect(text, f, {limit, 1}).size.height, f.lineHeight());
    // No width limit: one line.
    EXPECT_DOUBLE_EQ(TextMeasurer::boundingRect(text, f, {0, 0}).size.width, TextMeasurer::width(text, f));
    // Leading is added per line when asked for.
    TextMeasurer::Options withLeading;
    withLeading.usesFontLeading = true;
    // Leading is added after every line, the last included, so two lines give 2 * (lineHeight +
    // leading).
    EXPECT_DOUBLE_EQ(TextMeasurer::boundingRect(text, f, {limit, 0}, withLeading).size.height,
                     2 * (f.lineHeight() + f.leading()));
    // Without the line-fragment origin the text is measured as one line.
    TextMeasurer::Options oneLine;
    oneLine.usesLineFragmentOrigin = false;
    EXPECT_DOUBLE_EQ(TextMeasurer::boundingRect(text, f, {limit, 0}, oneLine).size.height, f.lineHeight());
}

TEST(TextMeasurerTest, LongWordsCjkAndCharacterWrap) {
    const Font f = Font::systemFont(14);
    // Each case sets the width limit to the width of fits, so every break must fall where fits
    // ends or earlier; expected lists the resulting lines.
    struct Case {
        const char* what;
        std::string text;
        std::u32string fits;  // the limit is this text's width
        LineBreakMode mode;
        std::vector<std::string> expected;
    };
    // In the closing-punctuation case "今天天" fits, but "，" may not start the next line, so "天"
    // moves down with it, giving "今天" then "天，好". In the opening-punctuation case "（" fits at the
    // end of "今天（" but may not end a line, so it moves down.
    const Case cases[] = {
        {"a word wider than the line breaks between characters", "abcdefgh", U"abcde", LineBreakMode::WordWrap,
         {"abcde", "fgh"}},
        {"character wrap breaks inside words", "ab cdefg", U"ab cd", LineBreakMode::CharWrap, {"ab cd", "efg"}},
        {"CJK breaks between any two characters", "今天天气很好", U"今天天气", LineBreakMode::WordWrap,
         {"今天天气", "很好"}},
        {"closing punctuation never starts a line", "今天天，好", U"今天天", LineBreakMode::WordWrap,
         {"今天", "天，好"}},
        {"opening punctuation never ends a line", "今天（好", U"今天（", LineBreakMode::WordWrap, {"今天", "（好"}},
        {"a hyphen lets a word break after it", "well-known", U"well-kn", LineBreakMode::WordWrap,
         {"well-", "known"}},
        {"the last break of the line is taken, spaces hanging", "a bc  de fgh", U"a bc  de f", LineBreakMode::WordWrap,
         {"a bc  de", "fgh"}},
        {"a hard break inside a paragraph", "ab\ncd ef", U"cd ef", LineBreakMode::WordWrap, {"ab", "cd ef"}},
    };
    for (const auto& c : cases) {
        // Only the width and the break mode are limited here; height and line count stay
        // unlimited.
        const auto lines = TextMeasurer::layout(c.text, f, {sumAdvances(c.fits, f), 0, 0, c.mode, false});
        EXPECT_EQ(texts(lines), c.expected) << c.what;
        // Every line must fit within the limit, with 1e-9 allowed for floating-point summing.
        for (const auto& l : lines) EXPECT_LE(l.width, sumAdvances(c.fits, f) + 1e-9) << c.what;
    }
}

TEST(TextMeasurerTest, TruncationShortensTheLastShownLineToFitWithAnEllipsis) {
    const Font f = Font::systemFont(14);
    const std::string text = "alpha beta gamma delta";
    // The limit fits "alpha beta" and only one line is allowed, so the break mode decides what
    // happens to the rest.
    const double limit = sumAdvances(U"alpha beta", f);
    auto one = TextMeasurer::layout(text, f, {limit, 0, 1, LineBreakMode::TruncateTail, false});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(one[0].truncated);
    // Tail truncation keeps the start of the text, at least "alpha b", and ends the line with the
    // ellipsis.
    EXPECT_TRUE(one[0].text.ends_with("…")) << one[0].text;
    EXPECT_TRUE(one[0].text.starts_with("alpha b")) << "the tail goes: " << one[0].text;
    EXPECT_LE(one[0].width, limit + 1e-9);
    // The reported width equals the summed advances of the shown text, ellipsis included, so the
    // ellipsis is measured in the same font.
    EXPECT_DOUBLE_EQ(one[0].width, sumAdvances(Utf16::toUtf32(one[0].text), f));

    auto head = TextMeasurer::layout(text, f, {limit, 0, 1, LineBreakMode::TruncateHead, false});
    EXPECT_TRUE(head[0].text.starts_with("…") && head[0].text.ends_with("delta")) << head[0].text;

    // Clip breaks at the word and shows the first line whole, with no ellipsis, and does not mark
    // the line truncated.
    auto clipped = TextMeasurer::layout(text, f, {limit, 0, 1, LineBreakMode::Clip, false});
    EXPECT_EQ(texts(clipped), std::vector<std::string>{"alpha beta"});
    EXPECT_FALSE(clipped[0].truncated);

    // Text that already fits is not marked truncated.
    const auto fits = TextMeasurer::layout("alpha", f, {limit, 0, 1, LineBreakMode::TruncateTail, false});
    EXPECT_FALSE(fits[0].truncated);
}

TEST(TextMeasurerTest, AttributedRunsSetFontsPerRangeAndLineSpacingGoesBetweenLines) {
    const Font base = Font::systemFont(13);
    const Font big = Font::systemFont(15);
    // Spacing of 10 covers the whole text, while the 15-point font covers only "128.5", so the
    // second line is measured in the big font.
    AttributedString text("收益\n128.5");
    TextAttributes spacing;
    spacing.lineSpacing = 10;
    text.addAttributes(spacing, {0, text.length()});
    TextAttributes money;
    money.font = big;
    ASSERT_TRUE(text.addAttributesToFirstOccurrence("128.5", money));

    // Empty options set no width limit, so only the hard break splits the lines.
    const auto lines = TextMeasurer::layout(text, base, {});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[0].width, sumAdvances(U"收益", base));
    EXPECT_DOUBLE_EQ(lines[1].width, sumAdvances(U"128.5", big));
    EXPECT_DOUBLE_EQ(lines[0].height, base.lineHeight());
    EXPECT_DOUBLE_EQ(lines[1].height, big.lineHeight());
    // The second line starts at the first line's height plus the 10 of spacing; with a base line
    // height of 16 it would start at 26.
    EXPECT_DOUBLE_EQ(lines[1].y, base.lineHeight() + 10);
    EXPECT_DOUBLE_EQ(TextMeasurer::size(text, base).height, base.lineHeight() + 10 + big.lineHeight())
        << "no spacing after the last line";
}

// Measuring one text several ways at once answers exactly what measuring it each way alone
// does: fonts of other sizes and weights (the bold face's wider advances, zero-width marks kept
// zero), wrapped and unwrapped, hard breaks, hanging spaces, emoji, empty text.
TEST(TextMeasurerTest, OneTextMeasuredSeveralWaysMatchesEachMeasureAlone) {
    const std::vector<std::string> cases = {
        "",
        "hello",
        "hello world, a longer line that wraps somewhere   ",
        "你好主播今天真棒哈哈哈啊你好主播今天真棒哈哈哈啊你好主播今天真棒",
        "mixed 你好 text\nwith a break\r\nand more \xF0\x9F\x98\x80\xF0\x9F\x98\x80 emoji",
        "e\xCC\x81 combining mark, then a-hyphenated-word-that-is-long",
    };
    // bold clamps weight 5.0 to 1.0 at 12 points, and big is the bold face at 17, so the measures
    // differ in both size and weight.
    const Font regular = Font::systemFont(12);
    const Font bold = Font::systemFont(12, 5.0);
    const Font big = Font::boldSystemFont(17);
    for (const auto& text : cases) {
        TextMeasurer::LayoutOptions wrapped;
        wrapped.maxWidth = 60;
        wrapped.maxHeight = FLT_MAX;
        wrapped.usesFontLeading = true;
        TextMeasurer::LayoutOptions cut;
        cut.maxWidth = 80;
        cut.maxLines = 2;
        cut.lineBreakMode = LineBreakMode::TruncateTail;
        // There are four measures: wrapped at 60 with unlimited height and font leading; bold with
        // no limits; big truncated to two lines of 80; and regular with no limits.
        const std::vector<TextMeasurer::Measure> measures = {
            {regular, wrapped}, {bold, TextMeasurer::LayoutOptions{}}, {big, cut}, {regular, TextMeasurer::LayoutOptions{}}};
        const auto together = TextMeasurer::sizes(text, measures);
        ASSERT_EQ(together.size(), measures.size());
        for (size_t i = 0; i < measures.size(); ++i) {
            const Size alone = TextMeasurer::sizeOfLines(TextMeasurer::layout(text, measures[i].font, measures[i].options));
            // EXPECT_EQ is used rather than DOUBLE_EQ, so the combined path must give the very
            // same doubles and any difference in summing shows.
            EXPECT_EQ(together[i].width, alone.width) << "\"" << text << "\" measure " << i;
            EXPECT_EQ(together[i].height, alone.height) << "\"" << text << "\" measure " << i;
        }
        // Plain text's own size and width answer as the general (attributed) path does.
        EXPECT_EQ(together[1].width, TextMeasurer::width(text, bold)) << text;
        const Size plain = TextMeasurer::size(text, big);
        const Size attributed = TextMeasurer::size(AttributedString(text), big);
        EXPECT_EQ(plain.width, attributed.width) << text;
        EXPECT_EQ(plain.height, attributed.height) << text;
    }
    // An empty list of measures gives an empty list of sizes.
    EXPECT_TRUE(TextMeasurer::sizes("text", {}).empty());
}

TEST(AttributedStringTest, RunsCoverUtf16RangesMergeAndIgnoreMissingParts) {
    // The emoji is two UTF-16 units.
    AttributedString s("a😀b余额c");
    // a, b, the two CJK characters and c take one unit each, and the emoji takes two, for 7 in
    // all.
    EXPECT_EQ(s.length(), 7u);
    TextAttributes red;
    red.color = Color::red();
    TextAttributes bold;
    bold.font = Font::boldSystemFont(12);
    s.addAttributes(red, {1, 3});  // 😀b
    // The first "b余" spans units 3 and 4 and overlaps the red range at unit 3, so that unit gets
    // bold's font together with red's colour.
    ASSERT_TRUE(s.addAttributesToFirstOccurrence("b余", bold));
    // Runs are ordered, cover every unit and split wherever the attributes change: unstyled a, red
    // emoji, red-and-bold b, bold 余, then unstyled 额c.
    const std::vector<AttributedString::Run> expected = {
        {{0, 1}, {}},
        {{1, 2}, red},
        {{3, 1}, {bold.font, red.color, std::nullopt}},
        {{4, 1}, bold},
        {{5, 2}, {}},
    };
    EXPECT_EQ(s.runs(), expected);
    EXPECT_EQ(s.attributesAt(3).font, bold.font);

    const AttributedString before = s;
    // A missing search text and an empty one both return false and leave the string unchanged.
    EXPECT_FALSE(s.addAttributesToFirstOccurrence("absent", red));
    EXPECT_FALSE(s.addAttributesToFirstOccurrence("", red));
    EXPECT_EQ(s, before) << "a missing part leaves the text unstyled";

    // Past the end is clamped; equal neighbours merge.
    AttributedString t("abc");
    // The range {1, 100} is clamped to {1, 2}. Adding red at {0, 1} then merges everything into
    // one run over all three units.
    t.addAttributes(red, {1, 100});
    t.addAttributes(red, {0, 1});
    EXPECT_EQ(t.runs(), (std::vector<AttributedString::Run>{{{0, 3}, red}}));
    // Appending a red string extends the existing run rather than adding a second, equal one.
    t.append(AttributedString("de", red));
    EXPECT_EQ(t.runs(), (std::vector<AttributedString::Run>{{{0, 5}, red}}));
    EXPECT_EQ(t.string(), "abcde");
}
