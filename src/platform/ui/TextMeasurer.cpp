/*
 * Lays text out in three steps. shape decodes the UTF-8 into glyphs that carry their UTF-16
 * offset, font and advance. breakLines cuts the glyph list greedily into spans. layoutShaped turns
 * the spans into positioned lines, cutting at maxLines or maxHeight and truncating the last shown
 * line in the truncating modes. The public calls only choose options and whether each line's text
 * is built; sizes decodes a plain text once and rescales the stored face advances for each font
 * asked for.
 */
#include "ui/TextMeasurer.h"

#include <algorithm>
#include <cstddef>

#include "ui/FontFace.h"

namespace ui {

using foundation::Utf16;
using foundation::Utf16Range;

namespace {

// Tolerance for width and height comparisons, so a line exactly as wide as the limit still fits
// despite rounding in the summed advances.
constexpr double kEpsilon = 1e-9;
constexpr char32_t kEllipsis = 0x2026;

struct Glyph {
    char32_t c;
    size_t unit;    // UTF-16 offset in the source
    size_t units;   // 1 or 2
    size_t font;    // index into fonts
    double advance;
    double lineSpacing;
    // Filled only by sizes; shape leaves it 0.
    int faceUnits = 0;  // the face's advance in font units (plain text measured several ways)
};

struct Shaped {
    std::vector<Font> fonts;
    std::vector<Glyph> glyphs;
    size_t length = 0;  // UTF-16 units

    // Linear search by equality, appending the font when it is new; the index returned is what
    // each glyph stores.
    size_t fontIndex(const Font& f) {
        for (size_t i = 0; i < fonts.size(); ++i) {
            if (fonts[i] == f) return i;
        }
        fonts.push_back(f);
        return fonts.size() - 1;
    }
};

Shaped shape(const AttributedString& text, const Font& baseFont) {
    Shaped s;
    // Registered first so the base font is index 0, which truncateLine falls back to when its
    // range has no glyph.
    s.fontIndex(baseFont);
    const std::string& str = text.string();
    const auto& runs = text.runs();
    s.glyphs.reserve(str.size());
    size_t run = 0;
    size_t unit = 0;
    size_t pos = 0;
    // The font and spacing of the run in use, looked up again only when the run changes.
    size_t shapedRun = static_cast<size_t>(-1);
    size_t fi = 0;
    double lineSpacing = 0;
    while (pos < str.size()) {
        const char32_t c = Utf16::decode(str, pos);
        const size_t units = c > 0xFFFF ? 2 : 1;
        while (run < runs.size() && unit >= runs[run].range.end()) ++run;
        // Runs are taken in order: the index only moves forward, past each run that ends at or
        // before the current unit, so the whole text costs one pass over the runs.
        if (run != shapedRun) {
            shapedRun = run;
            const TextAttributes* attrs = run < runs.size() ? &runs[run].attributes : nullptr;
            // A run without a font, or a glyph past the last run, uses the base font; line spacing
            // likewise defaults to 0.
            fi = s.fontIndex(attrs && attrs->font ? *attrs->font : baseFont);
            lineSpacing = attrs ? attrs->lineSpacing.value_or(0) : 0;
        }
        s.glyphs.push_back({c, unit, units, fi, s.fonts[fi].advance(c), lineSpacing});
        unit += units;
    }
    s.length = unit;
    return s;
}

bool isHardBreak(char32_t c) { return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029; }
bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

bool isWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Whether c may be one of the punctuation marks below: ASCII, or the ranges they come from.
bool mayBePunctuation(char32_t c) { return c < 0x80 || (c >= 0x2018 && c <= 0x30FC) || (c >= 0xFF01 && c <= 0xFF5D); }

// CJK punctuation that may not start a line.
bool isClosing(char32_t c) {
    // The range check rules out most characters before the linear search of the table.
    if (!mayBePunctuation(c)) return false;
    static constexpr char32_t k[] = {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF01, 0xFF1F, 0xFF1A, 0xFF1B, 0xFF09,
                                     0x300D, 0x300F, 0x3011, 0x300B, 0x3009, 0xFF3D, 0xFF5D, 0x2026, 0x201D,
                                     0x2019, 0x30FC, 0x3015, 0x3017, ',', '.', '!', '?', ':', ';', ')', ']', '}'};
    return std::find(std::begin(k), std::end(k), c) != std::end(k);
}

// CJK punctuation that may not end a line.
bool isOpening(char32_t c) {
    if (!mayBePunctuation(c)) return false;
    static constexpr char32_t k[] = {0xFF08, 0x300C, 0x300E, 0x3010, 0x300A, 0x3008, 0xFF3B, 0xFF5B,
                                     0x201C, 0x2018, 0x3014, 0x3016, '(', '[', '{'};
    return std::find(std::begin(k), std::end(k), c) != std::end(k);
}

bool canBreakBefore(const std::vector<Glyph>& g, size_t i) {
    // Index 0 would open an empty line and g.size() is past the end, so neither is a break.
    if (i == 0 || i >= g.size()) return false;
    const char32_t prev = g[i - 1].c;
    const char32_t cur = g[i].c;
    // Rules in priority order. In "ab cd" a break may come before 'c' because it follows a space,
    // never before the space itself, which hangs on the line above; in "ab-cd" it may come before
    // 'c' only because the previous glyph is a hyphen.
    if (isSpace(cur)) return false;
    if (isSpace(prev)) return true;
    if (isClosing(cur) || isOpening(prev)) return false;
    if (isWide(cur) || isWide(prev)) return true;
    return prev == '-';
}

// The last glyph in (start, end] a line may break before; start when there is none. Asked only
// when a line overflows: most measured text fits on its line, and needs no break at all.
size_t lastBreakIn(const std::vector<Glyph>& g, size_t start, size_t end) {
    // Counts down from end itself but stops above start, so a break before the line's first glyph,
    // which would leave the line empty, is never answered.
    for (size_t k = end; k > start; --k) {
        if (canBreakBefore(g, k)) return k;
    }
    return start;
}

struct Span {
    size_t begin;    // first glyph
    size_t end;      // one past the last glyph, break included
    size_t visible;  // one past the last shown glyph (no hanging spaces, no break)
};

// Greedy line filling. maxWidth < 0: unlimited.
std::vector<Span> breakLines(const std::vector<Glyph>& g, double maxWidth, bool charWrap) {
    // Every span holds at least one glyph: a hard break ends the span after itself, and an
    // overflow is taken only when j > start. The loop therefore always advances, and layoutShaped
    // may read g[sp.begin].
    std::vector<Span> spans;
    size_t i = 0;
    const size_t n = g.size();
    while (i < n) {
        const size_t start = i;
        size_t j = i;
        double runningWidth = 0;  // including spaces so far
        size_t next = n;
        bool hard = false;
        while (j < n) {
            const char32_t c = g[j].c;
            // CR followed by LF counts as one break. A break at the very end leaves i == n, so no
            // empty last line follows.
            if (isHardBreak(c)) {
                next = j + 1;
                if (c == '\r' && next < n && g[next].c == '\n') ++next;
                hard = true;
                break;
            }
            // Spaces add to the width but never cause an overflow; they hang past the edge and are
            // left out of visible below.
            if (isSpace(c)) {
                runningWidth += g[j].advance;
                ++j;
                continue;
            }
            const double w = runningWidth + g[j].advance;
            // The first glyph of a line is kept even when it is wider than maxWidth, so an
            // oversized glyph sits alone on its line.
            if (maxWidth >= 0 && j > start && w > maxWidth + kEpsilon) {
                // Example with every advance 10 and maxWidth 35: in "ab cd", 'c' would reach 40,
                // lastBreakIn(0, 3) finds the break after the space, and the span is {0, 3, 2}.
                // With no break point, or in character wrapping, the line ends just before the
                // overflowing glyph.
                const size_t lastBreak = charWrap ? start : lastBreakIn(g, start, j);
                next = lastBreak > start ? lastBreak : j;
                break;
            }
            runningWidth = w;
            ++j;
        }
        if (!hard && j >= n) next = n;
        // Trailing spaces and the break glyph stay inside end but outside visible, so they belong
        // to the line's source range yet are neither shown nor measured.
        size_t visible = next;
        while (visible > start && (isHardBreak(g[visible - 1].c) || isSpace(g[visible - 1].c))) --visible;
        spans.push_back({start, next, visible});
        i = next;
    }
    return spans;
}

double widthOf(const std::vector<Glyph>& g, size_t a, size_t b) {
    double w = 0;
    for (size_t k = a; k < b; ++k) w += g[k].advance;
    return w;
}

std::string textOf(const std::vector<Glyph>& g, size_t a, size_t b) {
    std::string out;
    for (size_t k = a; k < b; ++k) Utf16::appendUtf8(out, g[k].c);
    return out;
}

// Fits glyphs [a, b) plus an ellipsis into maxWidth (unlimited when < 0),
// keeping the head, the tail or both ends.
void truncateLine(const Shaped& s, size_t a, size_t b, double maxWidth, LineBreakMode mode, TextLine& line,
                  bool withText) {
    const auto& g = s.glyphs;
    // The ellipsis is measured in the font of the range's last glyph; if the range is empty, the
    // first glyph's font is used, and past the text the base font at index 0.
    const size_t fontAt = b > a ? g[b - 1].font : (a < g.size() ? g[a].font : 0);
    const double ellipsis = s.fonts[fontAt].advance(kEllipsis);
    // With no width limit the whole range is kept and the ellipsis is still appended.
    const double room = maxWidth < 0 ? 1e300 : maxWidth - ellipsis;
    size_t head = a;  // [a, head) kept in front
    size_t tail = b;  // [tail, b) kept behind
    // Head mode keeps as many glyphs from the end as fit, then drops spaces at the front of that
    // tail.
    if (mode == LineBreakMode::TruncateHead) {
        double w = 0;
        while (tail > a && w + g[tail - 1].advance <= room + kEpsilon) w += g[--tail].advance;
        while (tail < b && isSpace(g[tail].c)) ++tail;
    } else if (mode == LineBreakMode::TruncateMiddle) {
        // Middle mode takes glyphs alternately from the front and the back until the next one
        // would not fit, then drops spaces at the end of the head.
        double w = 0;
        bool front = true;
        while (head < tail) {
            const size_t k = front ? head : tail - 1;
            if (w + g[k].advance > room + kEpsilon) break;
            w += g[k].advance;
            front ? ++head : --tail;
            front = !front;
        }
        while (head > a && isSpace(g[head - 1].c)) --head;
    } else {
        // The remaining case, TruncateTail, keeps glyphs from the front while they fit. Example:
        // advances 10, an ellipsis of 10 and maxWidth 45 leave room 35, so three glyphs stay and
        // the width is 40.
        double w = 0;
        while (head < b && w + g[head].advance <= room + kEpsilon) w += g[head++].advance;
        while (head > a && isSpace(g[head - 1].c)) --head;
        tail = b;
    }
    if (withText) {
        std::string text = textOf(g, a, head);
        Utf16::appendUtf8(text, kEllipsis);
        text += textOf(g, tail, b);
        line.text = std::move(text);
    }
    // Recomputed from the kept glyphs rather than taken from w, because spaces may have been
    // dropped after they were counted.
    line.width = widthOf(g, a, head) + ellipsis + widthOf(g, tail, b);
    line.truncated = true;
}

bool isTruncating(LineBreakMode m) {
    return m == LineBreakMode::TruncateHead || m == LineBreakMode::TruncateTail || m == LineBreakMode::TruncateMiddle;
}

// The lines of shaped text; `withText` false leaves each line's text empty (measuring needs
// only the sizes).
std::vector<TextLine> layoutShaped(const Shaped& s, const TextMeasurer::LayoutOptions& options, bool withText) {
    const auto& g = s.glyphs;
    // Each font's line height and ascender, read once rather than per glyph.
    std::vector<double> lineHeights;
    std::vector<double> ascenders;
    lineHeights.reserve(s.fonts.size());
    ascenders.reserve(s.fonts.size());
    for (const Font& f : s.fonts) {
        // Each font's line height, plus its leading when usesFontLeading is set.
        lineHeights.push_back(f.lineHeight() + (options.usesFontLeading ? f.leading() : 0));
        ascenders.push_back(f.ascender());
    }
    // -1 is how breakLines and truncateLine mark no width limit.
    const double maxWidth = TextMeasurer::isUnlimited(options.maxWidth) ? -1 : options.maxWidth;
    const auto spans = breakLines(g, maxWidth, options.lineBreakMode == LineBreakMode::CharWrap);

    std::vector<TextLine> lines;
    double y = 0;
    for (size_t li = 0; li < spans.size(); ++li) {
        const Span& sp = spans[li];
        TextLine line;
        // The range runs to the next span's first unit, so hanging spaces and the break are
        // included; the last span ends at the text's length. Example: "ab\ncd" gives ranges {0, 3}
        // and {3, 2} with texts "ab" and "cd".
        const size_t endUnit = sp.end < g.size() ? g[sp.end].unit : s.length;
        line.range = {g[sp.begin].unit, endUnit - g[sp.begin].unit};
        if (withText) line.text = textOf(g, sp.begin, sp.visible);
        line.width = widthOf(g, sp.begin, sp.visible);
        double spacing = 0;
        // Height, ascender and spacing take the largest value over every glyph of the span, the
        // break and hanging spaces included.
        for (size_t k = sp.begin; k < sp.end; ++k) {
            line.height = std::max(line.height, lineHeights[g[k].font]);
            line.ascender = std::max(line.ascender, ascenders[g[k].font]);
            spacing = std::max(spacing, g[k].lineSpacing);
        }
        line.spacingAfter = spacing;
        // The spacing of the line above goes before this one, so spacing only ever sits between
        // lines.
        if (!lines.empty()) y += lines.back().spacingAfter;
        line.y = y;
        const bool overLines = options.maxLines > 0 && static_cast<int>(lines.size()) >= options.maxLines;
        // A height cut needs at least one line already shown, so the first line is kept however
        // tall it is. maxLines > 0 likewise implies a non-empty list here, so lines.back() exists.
        const bool overHeight = !TextMeasurer::isUnlimited(options.maxHeight) && !lines.empty() &&
                                y + line.height > options.maxHeight + kEpsilon;
        if (overLines || overHeight) {
            // Cut here; a truncating mode shortens the last shown line, which
            // then stands for the rest of its paragraph.
            TextLine& last = lines.back();
            if (isTruncating(options.lineBreakMode)) {
                const Span& lastSpan = spans[li - 1];
                // The truncated line is extended to the end of its paragraph, the next hard break
                // less any trailing spaces, so the ellipsis stands for all the cut text of that
                // paragraph.
                size_t paraEnd = lastSpan.begin;
                while (paraEnd < g.size() && !isHardBreak(g[paraEnd].c)) ++paraEnd;
                while (paraEnd > lastSpan.begin && isSpace(g[paraEnd - 1].c)) --paraEnd;
                truncateLine(s, lastSpan.begin, paraEnd, maxWidth, options.lineBreakMode, last, withText);
            }
            break;
        }
        y += line.height;
        lines.push_back(std::move(line));
    }
    // Cleared so the last line reports no spacing below it.
    if (!lines.empty()) lines.back().spacingAfter = 0;
    return lines;
}

}  // namespace

std::vector<TextLine> TextMeasurer::layout(const AttributedString& text, const Font& baseFont,
                                           const LayoutOptions& options) {
    return layoutShaped(shape(text, baseFont), options, true);
}

std::vector<TextLine> TextMeasurer::layout(std::string_view text, const Font& font, const LayoutOptions& options) {
    return layout(AttributedString(std::string(text)), font, options);
}

// The height is the lowest bottom edge, y + height; with no lines the size is 0 x 0.
Size TextMeasurer::sizeOfLines(const std::vector<TextLine>& lines) {
    Size size;
    for (const auto& l : lines) {
        size.width = std::max(size.width, l.width);
        size.height = std::max(size.height, l.y + l.height);
    }
    return size;
}

double TextMeasurer::width(std::string_view text, const Font& font) { return size(text, font).width; }

Size TextMeasurer::size(std::string_view text, const Font& font) {
    // Plain text in one font needs no runs: the one-text path gives the same size.
    return sizes(text, {{font, LayoutOptions{}}}).front();
}

std::vector<Size> TextMeasurer::sizes(std::string_view text, const std::vector<Measure>& measures) {
    std::vector<Size> out;
    out.reserve(measures.size());
    // No measures: the result is empty and the text is never decoded.
    if (measures.empty()) return out;
    // Decoded and looked up once; each measure scales the face's advances for its own font, as
    // Font::advance does.
    Shaped s;
    // One font slot, replaced for each measure; every glyph refers to index 0.
    s.fonts.push_back(measures.front().font);
    s.glyphs.reserve(text.size());
    FontFace& face = FontFace::shared();
    // Overwritten from the face for each decoded glyph; the default stands only for empty text,
    // where no advance is computed.
    int unitsPerEm = 1000;
    size_t unit = 0;
    size_t pos = 0;
    const std::string_view str = text;
    while (pos < str.size()) {
        const char32_t c = Utf16::decode(str, pos);
        const size_t units = c > 0xFFFF ? 2 : 1;
        const auto scaled = face.scaledAdvance(c);
        unitsPerEm = scaled.unitsPerEm;
        // Advance and line spacing start at 0; each measure fills in the advance below, and line
        // spacing stays 0 because plain text has no runs.
        s.glyphs.push_back({c, unit, units, 0, 0, 0, scaled.units});
        unit += units;
    }
    s.length = unit;
    for (const Measure& m : measures) {
        s.fonts[0] = m.font;
        // Advances are recomputed from the stored face units, so the text is decoded and the face
        // consulted once however many measures there are.
        for (Glyph& g : s.glyphs) g.advance = m.font.advanceOfFaceUnits(g.faceUnits, unitsPerEm);
        out.push_back(sizeOfLines(layoutShaped(s, m.options, false)));
    }
    return out;
}

Size TextMeasurer::size(const AttributedString& text, const Font& baseFont) {
    // The default options leave width, height and line count unlimited, so only hard breaks start
    // new lines.
    return sizeOfLines(layoutShaped(shape(text, baseFont), LayoutOptions{}, false));
}

Rect TextMeasurer::boundingRect(std::string_view text, const Font& font, Size limit) {
    return boundingRect(text, font, limit, Options{});
}

Rect TextMeasurer::boundingRect(const AttributedString& text, const Font& baseFont, Size limit) {
    return boundingRect(text, baseFont, limit, Options{});
}

Rect TextMeasurer::boundingRect(std::string_view text, const Font& font, Size limit, const Options& options) {
    return boundingRect(AttributedString(std::string(text)), font, limit, options);
}

Rect TextMeasurer::boundingRect(const AttributedString& text, const Font& baseFont, Size limit,
                                const Options& options) {
    LayoutOptions lo;
    lo.usesFontLeading = options.usesFontLeading;
    lo.lineBreakMode = options.lineBreakMode;
    // Limits apply only with a line-fragment origin. Otherwise layout stops after the first line
    // and clips, so "ab\ncd" measures as "ab" alone, with no width limit.
    if (options.usesLineFragmentOrigin) {
        lo.maxWidth = limit.width;
        lo.maxHeight = limit.height;
    } else {
        lo.maxLines = 1;
        lo.lineBreakMode = LineBreakMode::Clip;
    }
    // The origin is always (0, 0); only the size depends on the text.
    return {{0, 0}, sizeOfLines(layoutShaped(shape(text, baseFont), lo, false))};
}

}  // namespace ui
