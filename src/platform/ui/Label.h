#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/AttributedString.h"
#include "ui/Font.h"
#include "ui/TextMeasurer.h"
#include "ui/View.h"

namespace ui {

enum class TextAlignment { Left, Center, Right, Justified, Natural };

// Shows one or more lines of plain or attributed text. Starts without user
// interaction (taps go to what lies behind unless enabled), black 17-pt
// system text, one line, tail truncation, redrawn when its size changes.
//
// Text and attributed text replace each other: setting the text drops the
// runs; setting attributed text sets the text to its string. Runs without a
// font or colour use the label's.
//
// Lines: numberOfLines 0 is unlimited; lines are wrapped to the bounds'
// width and cut to the bounds' height and the line limit, the last shown line
// truncated per lineBreakMode. With adjustsFontSizeToFitWidth a one-line text
// wider than the bounds is drawn smaller, down to minimumScaleFactor of the
// font size (effectiveFontSize()).
//
// Placement: textRectForBounds(B, n) (the inherited rule subclasses build
// on) is the laid-out text's size (at most B's size) placed at B.x and
// centred vertically in B. drawRect asks drawTextInRect(bounds); the base
// drawTextInRect(r) places the text at textRectForBounds(r, n) and records
// it (drawnTextRect()). Horizontal alignment then happens inside that rect.
//
// sizeThatFits(s): the text's size rounded up to whole points; a label of
// more than one line wraps to s.width (when positive), a one-line label does
// not wrap.
//
// Constraints: a change of text, font or lines that alters the intrinsic size
// schedules the layout pass of the view that holds the label's constraints
// (invalidateIntrinsicContentSize), so a constrained label follows its text
// without anyone calling setNeedsLayout.
class Label : public View {
    QV_VIEW_CLASS(Label, View)
public:
    static std::shared_ptr<Label> make(const Rect& frame = {}) {
        return foundation::Object::create<Label>(frame);
    }
    explicit Label(const Rect& frame = {});

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::optional<AttributedString>& attributedText() const { return attributed_; }
    void setAttributedText(std::optional<AttributedString> text);

    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    std::optional<Color> highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(std::optional<Color> c) { highlightedTextColor_ = c; }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool on);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a);
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int n);
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode m);
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool on);
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double f);
    std::optional<Color> shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<Color> c);
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size s);
    double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(double w);

    // --- what shows, for tests and dumps
    // The text as laid out in the bounds now (wrapped, cut, truncated).
    std::vector<TextLine> displayedLines() const;
    bool isTruncated() const;
    // The font size used for drawing (smaller than font() only when shrinking).
    double effectiveFontSize() const;
    // The rect the last drawTextInRect placed the text in (bounds coordinates).
    const Rect& drawnTextRect() const { return drawnTextRect_; }

    // Handlers run, in the order added, after every change that can alter
    // the text's size (text, attributed text, font, lines, break mode,
    // shrinking); a control that places this label re-lays out from one.
    uint64_t addContentChangeHandler(std::function<void()> handler);
    void removeContentChangeHandler(uint64_t id);

    // --- hooks
    virtual Rect textRectForBounds(const Rect& bounds, int numberOfLines) const;
    virtual void drawTextInRect(const Rect& rect);

    // View
    Size sizeThatFits(Size size) const override;
    Size intrinsicContentSize() const override;
    void drawRect(const Rect& rect) override;
    std::string displayedText() const override { return text_; }
    void appendDebugProperties(DebugProperties& out) const override;

protected:
    // The attributed form of what shows (plain text as one run).
    AttributedString content() const;
    // Lines within a width and height (<= 0: unlimited) for `lines` lines.
    std::vector<TextLine> layoutWithin(double width, double height, int lines, double fontScale = 1) const;

private:
    void changed();

    std::string text_;
    std::optional<AttributedString> attributed_;
    Font font_ = Font::systemFont(17);
    Color textColor_ = Color::black();
    std::optional<Color> highlightedTextColor_;
    bool highlighted_ = false;
    bool enabled_ = true;
    TextAlignment alignment_ = TextAlignment::Natural;
    int numberOfLines_ = 1;
    LineBreakMode lineBreakMode_ = LineBreakMode::TruncateTail;
    bool adjustsFontSize_ = false;
    double minimumScaleFactor_ = 0;
    std::optional<Color> shadowColor_;
    Size shadowOffset_{0, -1};
    double preferredMaxLayoutWidth_ = 0;
    Rect drawnTextRect_;
    HandlerList<> contentChangeHandlers_;
};

}  // namespace ui
