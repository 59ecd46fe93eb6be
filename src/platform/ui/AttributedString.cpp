/*
 * Keeps styled text as a list of runs in order over UTF-16 offsets. Every styling change goes
 * through apply. It splits runs at the range's two ends so the range lines up with run boundaries,
 * changes each run inside it, then coalesces neighbours that have become equal. append shifts the
 * other string's runs by the current length before joining the texts.
 */
#include "ui/AttributedString.h"

#include <algorithm>

namespace ui {

using foundation::Utf16;
using foundation::Utf16Range;

// Fields unset in `other` leave ours as they are, so merging never clears an attribute; only
// setAttributes can.
void TextAttributes::merge(const TextAttributes& other) {
    if (other.font) font = other.font;
    if (other.color) color = other.color;
    if (other.lineSpacing) lineSpacing = other.lineSpacing;
}

AttributedString::AttributedString(std::string text, const TextAttributes& attributes)
    : text_(std::move(text)), length_(Utf16::length(text_)) {
    // An empty text gets no runs, so attributesAt answers empty for every index.
    if (length_ > 0) runs_.push_back({{0, length_}, attributes});
}

// Index 0 and the end are already boundaries. Only an index strictly inside a run splits it: run
// {2,6} split at 5 becomes {2,3} and {5,3}.
void AttributedString::splitAt(size_t index) {
    if (index == 0 || index >= length_) return;
    for (size_t i = 0; i < runs_.size(); ++i) {
        Run& r = runs_[i];
        if (index > r.range.location && index < r.range.end()) {
            Run tail{{index, r.range.end() - index}, r.attributes};
            r.range.length = index - r.range.location;
            runs_.insert(runs_.begin() + static_cast<long>(i) + 1, tail);
            return;
        }
    }
}

// Drops zero-length runs and merges neighbours with equal attributes, bringing back the
// one-run-per-style rule after splits and appends.
void AttributedString::coalesce() {
    std::vector<Run> out;
    for (auto& r : runs_) {
        if (r.range.length == 0) continue;
        if (!out.empty() && out.back().attributes == r.attributes) {
            out.back().range.length += r.range.length;
        } else {
            out.push_back(r);
        }
    }
    runs_ = std::move(out);
}

template <class F>
void AttributedString::apply(Utf16Range range, F&& change) {
    // Clamping example: location 10, length 5 on a text of length 12 gives start 10 and end 12; a
    // start at or past the end returns without change.
    const size_t start = std::min(range.location, length_);
    const size_t end = std::min(range.location + std::min(range.length, length_), length_);
    if (end <= start) return;
    splitAt(start);
    splitAt(end);
    // After the two splits each run lies wholly inside or wholly outside [start, end), so this
    // test picks exactly the covered runs.
    for (auto& r : runs_) {
        if (r.range.location >= start && r.range.end() <= end) change(r.attributes);
    }
    coalesce();
}

void AttributedString::addAttributes(const TextAttributes& attributes, Utf16Range range) {
    apply(range, [&](TextAttributes& a) { a.merge(attributes); });
}

void AttributedString::setAttributes(const TextAttributes& attributes, Utf16Range range) {
    apply(range, [&](TextAttributes& a) { a = attributes; });
}

bool AttributedString::addAttributesToFirstOccurrence(std::string_view part, const TextAttributes& attributes) {
    const auto found = Utf16::rangeOf(text_, part);
    if (part.empty() || found.location == Utf16::npos) return false;
    addAttributes(attributes, found);
    return true;
}

void AttributedString::append(const AttributedString& other) {
    for (const auto& r : other.runs_) {
        // Other's runs start at 0, so shifting by our length puts them after our text: with our
        // length 4, run {0,3} becomes {4,3}.
        runs_.push_back({{r.range.location + length_, r.range.length}, r.attributes});
    }
    text_ += other.text_;
    length_ += other.length_;
    // Merges our last run with other's first when their attributes are equal.
    coalesce();
}

// Linear search over the runs; an index past the end matches none and falls through to empty
// attributes.
TextAttributes AttributedString::attributesAt(size_t index) const {
    for (const auto& r : runs_) {
        if (index >= r.range.location && index < r.range.end()) return r.attributes;
    }
    return {};
}

}  // namespace ui
