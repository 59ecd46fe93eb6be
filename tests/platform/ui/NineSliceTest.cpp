/*
 * Checks how NineSlice cuts an image into up to nine cells, each mapping a source pixel rectangle
 * onto a destination rectangle. Each case in the first test gives one axis as a list of Spans. It
 * runs with caps only across and again with caps only down, in both edge modes, so both axes must
 * keep the same rule. Caps are in points and are multiplied by the scale to find source pixels,
 * while destination sizes stay in points. The second test checks that the full grid comes out row
 * by row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/NineSlice.h"

using namespace ui;

namespace {

using Edges = NineSlice::SourceEdges;

// One cell along the axis under test: its index there, where its pixels
// start and how many, where it lands and how wide.
struct Span {
    int index;
    double source, sourceLength, destination, destinationLength;
};

// fractional is the expected result in Fractional mode, and also in WholePixels mode whenever
// wholePixels is left empty.
struct Case {
    std::string name;
    double pixels, scale, lead, trail, length;  // the destination starts at 10
    std::vector<Span> fractional, wholePixels;
};

// ASSERT_EQ returns from this helper on a size mismatch, so the loop never indexes past the
// shorter list.
void expectSpans(const std::vector<Span>& actual, const std::vector<Span>& expected, const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(what + ", cell " + std::to_string(k));
        EXPECT_EQ(actual[k].index, expected[k].index);
        EXPECT_DOUBLE_EQ(actual[k].source, expected[k].source);
        EXPECT_DOUBLE_EQ(actual[k].sourceLength, expected[k].sourceLength);
        EXPECT_DOUBLE_EQ(actual[k].destination, expected[k].destination);
        EXPECT_DOUBLE_EQ(actual[k].destinationLength, expected[k].destinationLength);
    }
}

}  // namespace

// Each case runs across (the other axis without caps, so one column or row)
// and again down, in both source edge modes.
TEST(NineSliceTest, CutsEachAxisByItsCaps) {
    // In the first case the 6-pixel image with 2-point caps at scale 1 gives sources 0–2, 2–4 and
    // 4–6, and the middle of the 30-point destination is 30 − 2 − 2 = 26 wide, starting at 10 + 2
    // = 12. In the whole-pixel row of the last case, the 2.5-pixel lead edge rounds up to 3 and
    // the trailing edge at 6 − 1.5 = 4.5 rounds to 5, so the end cap keeps 1 pixel, shown over 0.5
    // points.
    const std::vector<Case> cases = {
        {"corners keep their point size, the middle takes the rest", 6, 1, 2, 2, 30,
         {{0, 0, 2, 10, 2}, {1, 2, 2, 12, 26}, {2, 4, 2, 38, 2}}, {}},
        {"caps are points, cells are pixels", 8, 2, 1, 1, 20,
         {{0, 0, 2, 10, 1}, {1, 2, 4, 11, 18}, {2, 6, 2, 29, 1}}, {}},
        {"a rect narrower than its corners shrinks both alike and drops the middle", 6, 1, 2, 4, 3,
         {{0, 0, 2, 10, 1}, {2, 2, 4, 11, 2}}, {}},
        {"a middle squeezed to nothing is dropped", 6, 1, 2, 2, 2, {{0, 0, 2, 10, 1}, {2, 4, 2, 11, 1}}, {}},
        {"caps beyond the image edge are clamped to it", 6, 1, -1, -1, 12, {{1, 0, 6, 10, 12}}, {}},
        {"caps of half the image each stretch the pixel where they meet", 6, 1, 3, 3, 30,
         {{0, 0, 3, 10, 3}, {1, 3, 1, 13, 25}, {2, 4, 2, 38, 2}}, {}},
        {"half caps at two pixels a point", 8, 2, 2, 2, 20,
         {{0, 0, 4, 10, 2}, {1, 4, 1, 12, 16.5}, {2, 5, 3, 28.5, 1.5}}, {}},
        {"edges between pixels round to the nearest, halves away from the start", 6, 2, 1.25, 0.75, 10,
         {{0, 0, 2.5, 10, 1.25}, {1, 2.5, 2, 11.25, 8}, {2, 4.5, 1.5, 19.25, 0.75}},
         {{0, 0, 3, 10, 1.5}, {1, 3, 2, 11.5, 8}, {2, 5, 1, 19.5, 0.5}}},
    };
    for (const auto& c : cases) {
        for (const Edges edges : {Edges::Fractional, Edges::WholePixels}) {
            const auto& expected = edges == Edges::WholePixels && !c.wholePixels.empty() ? c.wholePixels : c.fractional;
            const std::string mode = edges == Edges::WholePixels ? " (whole pixels)" : " (fractional)";
            std::vector<Span> across, down;
            // The image is 3 pixels tall with no top or bottom caps, so every cell sits in the
            // middle row.
            for (const auto& cell :
                 NineSlice({c.pixels, 3}, c.scale, {0, c.lead, 0, c.trail}, {10, 0, c.length, 5}, edges).cells()) {
                EXPECT_EQ(cell.row, 1);
                across.push_back({cell.column, cell.source.origin.x, cell.source.size.width,
                                  cell.destination.origin.x, cell.destination.size.width});
            }
            for (const auto& cell :
                 NineSlice({3, c.pixels}, c.scale, {c.lead, 0, c.trail, 0}, {0, 10, 5, c.length}, edges).cells()) {
                EXPECT_EQ(cell.column, 1);
                down.push_back({cell.row, cell.source.origin.y, cell.source.size.height, cell.destination.origin.y,
                                cell.destination.size.height});
            }
            expectSpans(across, expected, c.name + mode + ", across");
            expectSpans(down, expected, c.name + mode + ", down");
        }
    }
}

TEST(NineSliceTest, CellsRunRowByRowFromTheTopLeft) {
    // No edge mode is passed, so the constructor's default applies. Cell 4 is the centre, 30 − 2 −
    // 2 by 20 − 2 − 2 points.
    const auto cells = NineSlice({6, 6}, 1, {2, 2, 2, 2}, {0, 0, 30, 20}).cells();
    ASSERT_EQ(cells.size(), 9u);
    for (size_t k = 0; k < cells.size(); ++k) {
        EXPECT_EQ(cells[k].column, static_cast<int>(k % 3));
        EXPECT_EQ(cells[k].row, static_cast<int>(k / 3));
    }
    EXPECT_EQ(cells[4].source, Rect(2, 2, 2, 2));
    EXPECT_EQ(cells[4].destination, Rect(2, 2, 26, 16));
    EXPECT_EQ(cells[8].destination, Rect(28, 18, 2, 2));
}
