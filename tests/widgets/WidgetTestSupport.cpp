#include "WidgetTestSupport.h"

#include "support/TouchDriver.h"
#include "ui/Touch.h"
#include "ui/Window.h"

namespace widgettest {

using qvtest::TouchDriver;

std::shared_ptr<ui::View> addPlainScreen(const std::shared_ptr<ui::View>& window) {
    auto screen = ui::View::make(window->bounds());
    screen->setBackgroundColor(ui::Color::white());
    window->addSubview(screen);
    return screen;
}

namespace {
bool tapInside(const std::shared_ptr<ui::View>& window, const ui::View& list, ui::Rect contentRect) {
    const ui::Point p = list.convertPoint(contentRect.center(), nullptr);
    auto touch = TouchDriver::down(window, p);
    auto hit = touch->view();
    // Judged before the lift: what the tap does may rebuild the list's cells.
    const bool inside = hit && (hit.get() == &list || hit->isDescendantOf(&list));
    TouchDriver::up(touch);
    return inside;
}
}  // namespace

bool tapRow(const std::shared_ptr<ui::View>& window, ui::TableView& table, long row) {
    table.layoutIfNeeded();
    return tapInside(window, table, table.rectForRow(ui::IndexPath::forRow(row, 0)));
}

bool tapItem(const std::shared_ptr<ui::View>& window, ui::CollectionView& grid, long item) {
    grid.layoutIfNeeded();
    auto attributes = grid.collectionViewLayout()->layoutAttributesForItemAtIndexPath(ui::IndexPath::forItem(item, 0));
    return attributes && tapInside(window, grid, attributes->frame);
}

}  // namespace widgettest
