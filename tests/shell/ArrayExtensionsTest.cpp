/*
 * Checks the ArrayExtensions helpers on vectors. insertObjs puts each new element at one index, so
 * the new elements end up reversed, and it skips elements already present. The slicing helpers
 * clamp their bounds to the vector, and invertedOrder returns a reversed copy.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/ArrayExtensions.h"

namespace {

using shell::ArrayExtensions;
using Texts = std::vector<std::string>;

// Each element goes in at the same index, so later ones push earlier ones right: inserting A, B, C
// at 0 into {X} gives C, B, A, X. An element already in items, or seen earlier in objs, is left
// out.
TEST(ArrayExtensionsTest, InsertedElementsLandAtTheIndexInReverseOrder) {
    struct Case {
        const char* name;
        Texts items;
        Texts objs;
        std::size_t index;
        Texts expected;
    };
    const std::vector<Case> cases = {
        {"before the shown ones", {"X"}, {"A", "B", "C"}, 0, {"C", "B", "A", "X"}},
        {"at the end", {"X"}, {"A", "B", "C"}, 1, {"X", "C", "B", "A"}},
        {"in the middle", {"X", "Y"}, {"A", "B"}, 1, {"X", "B", "A", "Y"}},
        {"present elements are skipped", {"X", "B"}, {"A", "B", "C"}, 0, {"C", "A", "X", "B"}},
        {"a repeated element goes in once", {"X"}, {"A", "A", "B"}, 0, {"B", "A", "X"}},
        {"into an empty list", {}, {"A", "B"}, 0, {"B", "A"}},
        {"nothing to insert", {"X"}, {}, 0, {"X"}},
        {"an index past the end appends", {"X"}, {"A"}, 5, {"X", "A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Texts items = c.items;
        // insertObjs changes items in place, and the result is compared afterwards.
        ArrayExtensions::insertObjs(items, c.objs, c.index);
        EXPECT_EQ(items, c.expected);
    }
}

TEST(ArrayExtensionsTest, InsertionComparesByEqualityOfTheElementType) {
    // Messages are shared objects: the same object is present, an equal-looking copy is not.
    auto a = std::make_shared<std::string>("hi");
    // copy equals a in content but is a different pointer, and shared_ptr compares by pointer, so
    // a is skipped and only copy is inserted.
    auto copy = std::make_shared<std::string>("hi");
    std::vector<std::shared_ptr<std::string>> shown = {a};
    ArrayExtensions::insertObjs(shown, {a, copy}, 0);
    EXPECT_EQ(shown, (std::vector<std::shared_ptr<std::string>>{copy, a}));

    // Inserting a list into itself changes nothing.
    Texts items = {"A", "B"};
    // The same vector is both target and source; every element is already present, so nothing is
    // added.
    ArrayExtensions::insertObjs(items, items, 0);
    EXPECT_EQ(items, (Texts{"A", "B"}));
}

TEST(ArrayExtensionsTest, SlicesAtTheEdges) {
    const std::vector<int> items = {1, 2, 3, 4, 5};
    EXPECT_EQ(ArrayExtensions::subArrToIndex(items, 5), items);
    EXPECT_EQ(ArrayExtensions::subArrToIndex(items, 0), std::vector<int>{});
    EXPECT_EQ(ArrayExtensions::subArrToIndex(items, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ArrayExtensions::subArrFromIndex(items, 5), std::vector<int>{});
    EXPECT_EQ(ArrayExtensions::subArrFromIndex(items, 0), items);
    EXPECT_EQ(ArrayExtensions::subArrFromIndex(items, 3), (std::vector<int>{4, 5}));
    // subArrWithRange takes a start and a length: start 1 with length 3 gives 2, 3, 4.
    EXPECT_EQ(ArrayExtensions::subArrWithRange(items, 1, 3), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(ArrayExtensions::subArrWithRange(items, 5, 0), std::vector<int>{});

    // A rank list split into the podium and the rest.
    const auto podium = ArrayExtensions::subArrToIndex(items, 3);
    const auto rest = ArrayExtensions::subArrFromIndex(items, 3);
    // Splitting at one index with subArrToIndex and subArrFromIndex loses and repeats nothing.
    std::vector<int> joined = podium;
    joined.insert(joined.end(), rest.begin(), rest.end());
    EXPECT_EQ(joined, items);

    // Out of range: clamped, never past the end.
    EXPECT_EQ(ArrayExtensions::subArrToIndex(items, 9), items);
    EXPECT_EQ(ArrayExtensions::subArrFromIndex(items, 9), std::vector<int>{});
    EXPECT_EQ(ArrayExtensions::subArrWithRange(items, 3, 9), (std::vector<int>{4, 5}));
    EXPECT_EQ(ArrayExtensions::subArrWithRange(items, 9, 2), std::vector<int>{});
    // A length equal to the largest size_t must not overflow start plus length; it is clamped to
    // the end, giving 3, 4, 5.
    EXPECT_EQ(ArrayExtensions::subArrWithRange(items, 2, static_cast<std::size_t>(-1)),
              (std::vector<int>{3, 4, 5}));
}

TEST(ArrayExtensionsTest, InvertedOrderIsANewReversedList) {
    const Texts items = {"A", "B", "C"};
    EXPECT_EQ(ArrayExtensions::invertedOrder(items), (Texts{"C", "B", "A"}));
    // The input is left untouched.
    EXPECT_EQ(items, (Texts{"A", "B", "C"}));
    EXPECT_EQ(ArrayExtensions::invertedOrder(Texts{}), Texts{});
}

}  // namespace
