#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Utf16.h"
#include "ui/Color.h"
#include "ui/Font.h"

namespace ui {

// The styles a run of text can carry. Unset fields fall back to the
// showing view's own font and colour; lineSpacing is the extra space after
// a line (paragraph line spacing), taken from the largest value on the line.
struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> color;
    std::optional<double> lineSpacing;

    bool operator==(const TextAttributes&) const = default;
    bool empty() const { return !font && !color && !lineSpacing; }
    // Fields set in `other` replace ours.
    void merge(const TextAttributes& other);
};

// A text with attributes over UTF-16 ranges (the unit every text range of the
// app uses). Runs always cover the whole text; adjacent runs with equal
// attributes are merged. Ranges are clamped to the text.
class AttributedString {
public:
    struct Run {
        foundation::Utf16Range range;
        TextAttributes attributes;
        bool operator==(const Run&) const = default;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text, const TextAttributes& attributes = {});

    const std::string& string() const { return text_; }
    // Length in UTF-16 units.
    size_t length() const { return length_; }

    // Adds (merges) attributes over a range; the part past the end is ignored.
    void addAttributes(const TextAttributes& attributes, foundation::Utf16Range range);
    // Styles the first occurrence of `part`. A missing or empty part leaves
    // the text as it was and answers false.
    bool addAttributesToFirstOccurrence(std::string_view part, const TextAttributes& attributes);
    // Replaces whatever attributes the range had.
    void setAttributes(const TextAttributes& attributes, foundation::Utf16Range range);
    void append(const AttributedString& other);

    // Attributes at a UTF-16 index (empty past the end).
    TextAttributes attributesAt(size_t index) const;
    const std::vector<Run>& runs() const { return runs_; }

    bool operator==(const AttributedString&) const = default;

private:
    template <class F>
    void apply(foundation::Utf16Range range, F&& change);
    void splitAt(size_t index);
    void coalesce();

    std::string text_;
    size_t length_ = 0;
    std::vector<Run> runs_;
};

}  // namespace ui
