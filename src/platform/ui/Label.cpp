/*
 * Draws and measures a label's text. Every setter stores its value and then either asks only for a
 * redraw, or goes through changed(), which also asks for layout and a new intrinsic size and runs
 * the content-change handlers. All measuring goes through layoutWithin, which lays out content()
 * with TextMeasurer at a font scale. displayedLines, textRectForBounds and drawTextInRect pass it
 * the scale that effectiveFontSize() derives from the bounds' width, so the lines tests inspect
 * are the lines drawn. sizeThatFits measures apart from the bounds and at the unshrunk font.
 */
#include "ui/Label.h"

#include <algorithm>
#include <cmath>

#include "ui/GraphicsContext.h"

namespace ui {

namespace {
// Names used in debug dumps. Only Center, Right and Justified ever get printed, because
// appendDebugProperties skips Left and Natural.
const char* alignmentName(TextAlignment a) {
    switch (a) {
        case TextAlignment::Left: return "left";
        case TextAlignment::Center: return "center";
        case TextAlignment::Right: return "right";
        case TextAlignment::Justified: return "justified";
        case TextAlignment::Natural: return "natural";
    }
    return "?";
}
}  // namespace

// Sets the non-interactive, redraw-on-resize, non-opaque state before any text is given.
Label::Label(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    setContentMode(ContentMode::Redraw);
    setOpaque(false);
}

// Handlers run last, after redraw, layout and intrinsic size have been requested, so a handler
// that re-lays out finds the label already marked.
void Label::changed() {
    setNeedsDisplay();
    setNeedsLayout();
    invalidateIntrinsicContentSize();
    contentChangeHandlers_.run();
}

uint64_t Label::addContentChangeHandler(std::function<void()> handler) {
    return contentChangeHandlers_.add(std::move(handler));
}

void Label::removeContentChangeHandler(uint64_t id) { contentChangeHandlers_.remove(id); }

void Label::setText(std::string text) {
    text_ = std::move(text);
    attributed_.reset();
    changed();
}

void Label::setAttributedText(std::optional<AttributedString> text) {
    // nullopt clears both forms and leaves the text empty.
    text_ = text ? text->string() : std::string();
    attributed_ = std::move(text);
    changed();
}

void Label::setFont(const Font& font) {
    font_ = font;
    changed();
}

// Colour, highlight, enablement, alignment and shadow change only how the text is painted, not its
// size, so these setters ask for a redraw and skip changed() and its handlers.
void Label::setTextColor(const Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void Label::setHighlighted(bool on) {
    highlighted_ = on;
    setNeedsDisplay();
}

void Label::setEnabled(bool on) {
    enabled_ = on;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment a) {
    alignment_ = a;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int n) {
    // Negative counts become 0, which means unlimited lines.
    numberOfLines_ = std::max(0, n);
    changed();
}

void Label::setLineBreakMode(LineBreakMode m) {
    lineBreakMode_ = m;
    changed();
}

void Label::setAdjustsFontSizeToFitWidth(bool on) {
    adjustsFontSize_ = on;
    changed();
}

void Label::setMinimumScaleFactor(double f) {
    // Clamped to 0...1; 0 lets the font shrink without any floor.
    minimumScaleFactor_ = std::clamp(f, 0.0, 1.0);
    changed();
}

void Label::setShadowColor(std::optional<Color> c) {
    shadowColor_ = c;
    setNeedsDisplay();
}

void Label::setShadowOffset(Size s) {
    shadowOffset_ = s;
    setNeedsDisplay();
}

// Affects only measuring, so no redraw is requested and the content-change handlers do not run.
void Label::setPreferredMaxLayoutWidth(double w) {
    preferredMaxLayoutWidth_ = w;
    setNeedsLayout();
    invalidateIntrinsicContentSize();
}

AttributedString Label::content() const {
    if (attributed_) return *attributed_;
    return AttributedString(text_);
}

// Scaling the base font and each run's own font keeps the runs in proportion: at scale 0.5 a 17-pt
// base becomes 8.5 pt and a 24-pt run 12 pt. Runs without a font follow the scaled base.
std::vector<TextLine> Label::layoutWithin(double width, double height, int lines, double fontScale) const {
    AttributedString text = content();
    Font base = font_;
    if (fontScale != 1) {
        base = font_.withSize(font_.pointSize() * fontScale);
        // Walks a copy of the runs, because addAttributes changes the string whose runs are being
        // read.
        for (const auto& run : std::vector<AttributedString::Run>(text.runs())) {
            if (!run.attributes.font) continue;
            TextAttributes a;
            a.font = run.attributes.font->withSize(run.attributes.font->pointSize() * fontScale);
            text.addAttributes(a, run.range);
        }
    }
    TextMeasurer::LayoutOptions options;
    options.maxWidth = width;
    options.maxHeight = height;
    options.maxLines = lines;
    options.lineBreakMode = lineBreakMode_;
    return TextMeasurer::layout(text, base, options);
}

double Label::effectiveFontSize() const {
    const double size = font_.pointSize();
    const double width = bounds().width();
    // Shrinking applies only to a one-line label with shrinking on, a positive width and some
    // text; in every other case the set size is returned.
    if (!adjustsFontSize_ || numberOfLines_ != 1 || width <= 0 || text_.empty()) return size;
    const double natural = TextMeasurer::size(content(), font_).width;
    if (natural <= width) return size;
    // Advances grow in proportion to the size, so this ratio fits exactly.
    const double scale = std::max(width / natural, minimumScaleFactor_);
    return size * scale;
}

std::vector<TextLine> Label::displayedLines() const {
    const Rect b = bounds();
    // The layout scale is the shrunk size over the set size; a zero-size font avoids the division
    // and lays out at scale 1.
    const double scale = font_.pointSize() > 0 ? effectiveFontSize() / font_.pointSize() : 1;
    return layoutWithin(b.width(), b.height(), numberOfLines_, scale);
}

bool Label::isTruncated() const {
    const auto lines = displayedLines();
    return std::any_of(lines.begin(), lines.end(), [](const TextLine& l) { return l.truncated; });
}

// Vertical centring: a 20-high text in bounds 44 high at y 0 is placed at y 12. The width and
// height are each capped at the bounds'.
Rect Label::textRectForBounds(const Rect& bounds, int numberOfLines) const {
    const double scale = font_.pointSize() > 0 ? effectiveFontSize() / font_.pointSize() : 1;
    const Size s = TextMeasurer::sizeOfLines(layoutWithin(bounds.width(), bounds.height(), numberOfLines, scale));
    const double w = std::min(s.width, bounds.width());
    const double h = std::min(s.height, bounds.height());
    return {bounds.minX(), bounds.minY() + (bounds.height() - h) / 2, w, h};
}

void Label::drawTextInRect(const Rect& rect) {
    // Recorded before the context check, so drawnTextRect() is updated even when there is no
    // context to draw into.
    drawnTextRect_ = textRectForBounds(rect, numberOfLines_);
    // While rendering, the lines are drawn through the current context in
    // the text colour (a subclass may set a stroke text mode around this).
    GraphicsContext* context = GraphicsContext::current();
    if (!context) return;
    const double scale = font_.pointSize() > 0 ? effectiveFontSize() / font_.pointSize() : 1;
    // The drawn font is the effective size and layout uses the matching scale, so the measured and
    // drawn widths agree.
    const Font font = font_.withSize(effectiveFontSize());
    context->saveState();
    context->setFillColor(textColor_);
    // Lines are laid out again in the full rect at the same scale as textRectForBounds, so each
    // line's y offset counts from the recorded rect's top.
    for (const auto& line : layoutWithin(rect.width(), rect.height(), numberOfLines_, scale)) {
        // Left, Natural and Justified start every line at the text rect's left edge. Center and
        // Right place each line by its own width within the whole rect, not within the text rect.
        double x = drawnTextRect_.minX();
        if (alignment_ == TextAlignment::Center) x = rect.minX() + (rect.width() - line.width) / 2;
        if (alignment_ == TextAlignment::Right) x = rect.maxX() - line.width;
        context->drawText(line.text, {x, drawnTextRect_.minY() + line.y}, font);
    }
    context->restoreState();
}

void Label::drawRect(const Rect&) { drawTextInRect(bounds()); }

Size Label::sizeThatFits(Size size) const {
    // A one-line label, or a non-positive width, measures with width 0, which lays the text out
    // without wrapping.
    const double width = numberOfLines_ != 1 && size.width > 0 ? size.width : 0;
    TextMeasurer::LayoutOptions options;
    options.maxWidth = width;
    options.maxLines = numberOfLines_;
    // Every mode but CharWrap is measured as word wrap, so no truncating mode shortens the
    // measured lines.
    options.lineBreakMode = lineBreakMode_ == LineBreakMode::CharWrap ? LineBreakMode::CharWrap
                                                                       : LineBreakMode::WordWrap;
    const Size s = TextMeasurer::sizeOfLines(TextMeasurer::layout(content(), font_, options));
    // Rounded up to whole points: 100.2 x 20.3 becomes 101 x 21.
    return {std::ceil(s.width), std::ceil(s.height)};
}

Size Label::intrinsicContentSize() const {
    // The width wraps a multi-line label only when preferredMaxLayoutWidth is positive; height 0
    // leaves the height unlimited.
    return sizeThatFits({preferredMaxLayoutWidth_ > 0 ? preferredMaxLayoutWidth_ : 0, 0});
}

void Label::appendDebugProperties(DebugProperties& out) const {
    View::appendDebugProperties(out);
    // Apart from font and frame, only values that differ from the defaults compared here are
    // listed.
    out.emplace_back("font", font_.describe());
    if (!(textColor_ == Color::black())) out.emplace_back("color", textColor_.describe());
    if (alignment_ != TextAlignment::Natural && alignment_ != TextAlignment::Left) {
        out.emplace_back("align", alignmentName(alignment_));
    }
    if (numberOfLines_ != 1) out.emplace_back("lines", std::to_string(numberOfLines_));
    if (attributed_ && attributed_->runs().size() > 1) {
        out.emplace_back("runs", std::to_string(attributed_->runs().size()));
    }
    // Truncation is checked only when there is text and a positive width, since checking it means
    // laying the text out.
    if (!text_.empty() && bounds().width() > 0 && isTruncated()) out.emplace_back("truncated", "1");
}

}  // namespace ui
