#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/Utf16.h"
#include "ui/AttributedString.h"
#include "ui/Font.h"
#include "ui/Geometry.h"

namespace ui {

enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

// One laid-out line.
struct TextLine {
    foundation::Utf16Range range;  // source units on the line, hanging spaces and its break included
    std::string text;              // what shows: no line break, no hanging spaces, "…" where truncated
    double y = 0;                  // top of the line
    double width = 0;              // unrounded, hanging spaces left out
    double height = 0;             // tallest font's line height (plus leading when asked for)
    double ascender = 0;           // tallest font's ascender
    double spacingAfter = 0;       // paragraph line spacing below it (0 on the last line)
    bool truncated = false;
};

// Text measuring and line breaking with the glyph advances and line metrics
// of the installed typeface (see Font). Every result is unrounded; lengths and
// ranges are in UTF-16 units.
//
// Line breaking: a line feed, carriage return (CR LF counts once), U+2028 or
// U+2029 ends a line; a trailing one does not open an empty last line. Word
// wrapping breaks after spaces (which hang past the edge and are not
// measured), after a hyphen and around CJK characters, but not before closing
// or after opening CJK punctuation; a word wider than the line is broken
// between characters. Character wrapping breaks anywhere. No kerning (the
// typeface has none).
//
// Heights: a line is as high as its tallest font's line height (ascender -
// descender, plus the face's leading when asked); paragraph line spacing goes
// between lines, not after the last. Empty text measures 0 x 0.
class TextMeasurer {
public:
    // Limits at or above this (FLT_MAX, as callers pass for "no limit") and
    // at or below 0 mean unlimited.
    static constexpr double kUnlimited = 1e30;
    static bool isUnlimited(double limit) { return limit <= 0 || limit >= kUnlimited; }

    struct LayoutOptions {
        double maxWidth = 0;   // unlimited by default
        double maxHeight = 0;  // 0: unlimited; otherwise whole lines that fit (at least one)
        int maxLines = 0;      // 0: unlimited
        LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
        bool usesFontLeading = false;
    };

    // Options of boundingRect. Without usesLineFragmentOrigin the text is
    // measured as one line and the width limit is not applied.
    struct Options {
        bool usesLineFragmentOrigin = true;
        bool usesFontLeading = false;
        LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
    };

    // Single-line measuring (only hard breaks start new lines): the widest
    // line's width and the lines' total height.
    static double width(std::string_view text, const Font& font);
    static Size size(std::string_view text, const Font& font);
    static Size size(const AttributedString& text, const Font& baseFont);

    // Wrapped measuring within `limit` (width 0 or huge: no wrapping; height
    // 0 or huge: unlimited). Origin (0, 0), the widest line's width.
    static Rect boundingRect(std::string_view text, const Font& font, Size limit, const Options& options);
    static Rect boundingRect(const AttributedString& text, const Font& baseFont, Size limit,
                             const Options& options);
    // With the default options (line-fragment origin, no leading, word wrap).
    static Rect boundingRect(std::string_view text, const Font& font, Size limit);
    static Rect boundingRect(const AttributedString& text, const Font& baseFont, Size limit);

    // The lines themselves. Runs without a font use `baseFont`. When lines are
    // cut off by maxLines or maxHeight, or a single line is wider than
    // maxWidth, a truncating mode shortens the last visible line with "…" (at
    // its tail, head or middle); the other modes just leave the rest out.
    static std::vector<TextLine> layout(const AttributedString& text, const Font& baseFont,
                                        const LayoutOptions& options);
    static std::vector<TextLine> layout(std::string_view text, const Font& font, const LayoutOptions& options);
    // Size of laid-out lines: widest line x (last line's bottom).
    static Size sizeOfLines(const std::vector<TextLine>& lines);

    // One plain text measured several ways (each a font of the face and a layout), read and its
    // advances looked up once: what sizeOfLines(layout(text, font, options)) answers for each,
    // in order. A chat row's wrapped height and its one-line width in another weight, say.
    struct Measure {
        Font font;
        LayoutOptions options;
    };
    static std::vector<Size> sizes(std::string_view text, const std::vector<Measure>& measures);
};

}  // namespace ui
