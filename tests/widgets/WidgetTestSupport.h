#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/CollectionView.h"
#include "ui/Geometry.h"
#include "ui/TableView.h"
#include "ui/View.h"

namespace ui {
class Window;
}

namespace widgettest {

// A plain white screen filling `window`, for a widget to sit on.
std::shared_ptr<ui::View> addPlainScreen(const std::shared_ptr<ui::View>& window);

// Taps through real hit testing from `window`; false when the tap did not reach a view inside
// the list (covered, off screen, not laid out).
bool tapRow(const std::shared_ptr<ui::View>& window, ui::TableView& table, long row);
bool tapItem(const std::shared_ptr<ui::View>& window, ui::CollectionView& grid, long item);

// What a rendered PNG shows: its size in pixels and how many different colours it has.
struct PngFacts {
    int width = 0;
    int height = 0;
    size_t colours = 0;
    size_t nonWhitePixels = 0;
};
PngFacts pngFacts(const std::vector<uint8_t>& png);
// ui::render of the window, summarised.
PngFacts renderFacts(ui::Window& window);

}  // namespace widgettest
