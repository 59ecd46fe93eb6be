/*
 * Implements a segmented control. Titles live in items_, and the selected index is kept in step
 * with every insert and removal. Segments are equal slices of the bounds, drawn inside a tinted
 * rounded frame. A touch records the segment under it in beginTracking; the TouchUpInside target
 * installed by the constructor then commits that segment and sends ValueChanged, while
 * setSelectedSegmentIndex changes the selection without sending anything.
 */
#include "ui/SegmentedControl.h"

#include <algorithm>

#include "ui/GraphicsContext.h"
#include "ui/TextMeasurer.h"
#include "ui/Touch.h"

namespace ui {

SegmentedControl::SegmentedControl(std::vector<std::string> items, const Rect& frame)
    : Control(frame), items_(std::move(items)) {
    // The target reads touched_, which beginTracking set when the touch started; a release on the
    // already selected segment, or a touch that began outside every segment, sends no
    // ValueChanged.
    addTarget(
        [](Control& sender) {
            // The cast holds because this target is registered only on this control itself.
            auto& sc = static_cast<SegmentedControl&>(sender);
            if (sc.touched_ == kNoSegment || sc.touched_ == sc.selected_) return;
            sc.setSelectedSegmentIndex(sc.touched_);
            sc.sendActionsForControlEvents(ControlEvent::ValueChanged);
        },
        ControlEvent::TouchUpInside);
}

std::string SegmentedControl::titleForSegment(int index) const {
    if (index < 0 || index >= numberOfSegments()) return {};
    return items_[static_cast<size_t>(index)];
}

void SegmentedControl::setTitle(std::string title, int index) {
    if (index < 0 || index >= numberOfSegments()) return;
    items_[static_cast<size_t>(index)] = std::move(title);
    setNeedsDisplay();
}

void SegmentedControl::insertSegment(std::string title, int index) {
    // A negative index prepends and one past the end appends; with 3 items, index 7 clamps to 3.
    index = std::clamp(index, 0, numberOfSegments());
    items_.insert(items_.begin() + index, std::move(title));
    // Keeps the selection on the same title: with selected 1 and an insert at 1, the old title
    // moves to 2, so selected_ becomes 2.
    if (selected_ != kNoSegment && selected_ >= index) ++selected_;
    setNeedsDisplay();
}

void SegmentedControl::removeSegment(int index) {
    if (index < 0 || index >= numberOfSegments()) return;
    items_.erase(items_.begin() + index);
    // Removing an earlier segment shifts the selection down by one so it still names the same
    // title.
    if (selected_ == index) selected_ = kNoSegment;
    else if (selected_ > index) --selected_;
    setNeedsDisplay();
}

void SegmentedControl::removeAllSegments() {
    items_.clear();
    selected_ = kNoSegment;
    setNeedsDisplay();
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
    // Any out-of-range index, including -1, clears the selection.
    selected_ = (index < 0 || index >= numberOfSegments()) ? kNoSegment : index;
    setNeedsDisplay();
}

Rect SegmentedControl::rectForSegment(int index) const {
    if (index < 0 || index >= numberOfSegments()) return {};
    const Rect b = bounds();
    // The range check above rules out a zero count here; bounds 300 wide with 3 segments give
    // widths of 100, and segment 2 starts at minX + 200.
    const double w = b.width() / numberOfSegments();
    return {b.minX() + w * index, b.minY(), w, b.height()};
}

int SegmentedControl::segmentAt(Point point) const {
    for (int i = 0; i < numberOfSegments(); ++i) {
        const Rect r = rectForSegment(i);
        // Half-open edges, so a point exactly on a divider belongs to the right-hand segment and
        // no point matches two.
        if (point.x >= r.minX() && point.x < r.maxX() && point.y >= r.minY() && point.y < r.maxY()) return i;
    }
    return kNoSegment;
}

void SegmentedControl::drawRect(const Rect&) {
    auto* cx = GraphicsContext::current();
    const Rect b = bounds();
    // Nothing is drawn without a current context, without segments, or when the bounds are at most
    // 1 point in either direction.
    if (!cx || numberOfSegments() == 0 || b.width() <= 1 || b.height() <= 1) return;
    constexpr double kLine = 1;
    constexpr double kRadius = 4;
    const Color tint = tintColor().value_or(Color::defaultTint());
    // Insetting by half the line width keeps the whole 1-point stroke inside the bounds.
    const Rect frame = b.insetBy(kLine / 2, kLine / 2);
    cx->saveState();
    if (selected_ != kNoSegment) {
        // The nested save limits the rounded clip to the selected fill, so an end segment's fill
        // follows the frame's rounded corners.
        cx->saveState();
        cx->clipToPath(Path::roundedRect(frame, kRadius));
        cx->setFillColor(tint);
        cx->fillRect(rectForSegment(selected_));
        cx->restoreState();
    }
    cx->setStrokeColor(tint);
    cx->setLineWidth(kLine);
    cx->beginPath();
    cx->addRoundedRect(frame, kRadius);
    // Dividers sit at the left edge of every segment but the first and span the inset frame; they
    // are stroked in one path with the frame.
    for (int i = 1; i < numberOfSegments(); ++i) {
        const double x = rectForSegment(i).minX();
        cx->moveTo({x, frame.minY()});
        cx->lineTo({x, frame.maxY()});
    }
    cx->strokePath();
    for (int i = 0; i < numberOfSegments(); ++i) {
        const std::string& title = items_[static_cast<size_t>(i)];
        if (title.empty()) continue;
        const Rect r = rectForSegment(i);
        const double width = TextMeasurer::width(title, font_);
        cx->setFillColor(i == selected_ ? Color::white() : titleColor_.value_or(tint));
        // Centres the title; a segment with midX 150 and a title 40 wide gives an x of 130.
        cx->drawText(title, {r.midX() - width / 2, r.midY() - font_.lineHeight() / 2}, font_);
    }
    cx->restoreState();
}

bool SegmentedControl::beginTracking(const Touch& touch) {
    // The TouchUpInside target uses the segment where the touch began, not where it ended.
    touched_ = segmentAt(touch.locationInView(this));
    return Control::beginTracking(touch);
}

std::string SegmentedControl::displayedText() const {
    std::string out;
    for (size_t i = 0; i < items_.size(); ++i) {
        // Titles are joined with " | "; no items gives an empty string.
        if (i) out += " | ";
        out += items_[i];
    }
    return out;
}

void SegmentedControl::appendDebugProperties(DebugProperties& out) const {
    Control::appendDebugProperties(out);
    out.emplace_back("selected", std::to_string(selected_));
}

}  // namespace ui
