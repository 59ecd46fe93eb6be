/*
 * Shared helpers for the widget tests. addPlainScreen puts a white view over a window. tapRow and
 * tapItem tap rows or grid items through real hit testing and report whether the touch landed
 * inside the list. blockLog and releaseToken record what stored blocks do and when they are freed.
 * WidgetRenderFixture shows a plain root and renders its widget table, either one widget at a time
 * or all together.
 */
#include "WidgetTestSupport.h"

#include "support/RenderedPng.h"
#include "support/Screenshot.h"
#include "support/TouchDriver.h"
#include "support/ViewDump.h"
#include "ui/Renderer.h"
#include "ui/Touch.h"
#include "ui/Window.h"

namespace widgettest {

using qvtest::TouchDriver;

std::shared_ptr<ui::View> addPlainScreen(const std::shared_ptr<ui::View>& window) {
    // The screen takes the window's bounds, so it covers the whole window.
    auto screen = ui::View::make(window->bounds());
    screen->setBackgroundColor(ui::Color::white());
    window->addSubview(screen);
    return screen;
}

namespace {
bool tapInside(const std::shared_ptr<ui::View>& window, const ui::View& list, ui::Rect contentRect) {
    // The centre of the row or item is converted out of the list's coordinates, so the touch goes
    // down at that spot on the window and hit testing decides what it reaches.
    const ui::Point p = list.convertPoint(contentRect.center(), nullptr);
    auto touch = TouchDriver::down(window, p);
    auto hit = touch->view();
    // Judged before the lift: what the tap does may rebuild the list's cells.
    const bool inside = hit && (hit.get() == &list || hit->isDescendantOf(&list));
    TouchDriver::up(touch);
    return inside;
}
}  // namespace

std::vector<std::string>& blockLog() {
    // A function-local static: created on first use, shared by every block and test, and never
    // cleared here.
    static std::vector<std::string> log;
    return log;
}

std::shared_ptr<int> releaseToken(const std::string& name) {
    // The deleter runs when the last shared_ptr copy goes, and only then does the release get
    // noted. The int's value is never read.
    return std::shared_ptr<int>(new int(0), [name](int* token) {
        delete token;
        blockLog().push_back(name + " released");
    });
}

RowBlock reshowingRowBlock(const std::string& name, std::function<void(RowBlock next)> showAgain) {
    // The token is captured by value, so every copy of the returned block shares it and "released"
    // is noted once, after the last copy is destroyed.
    return [name, showAgain, token = releaseToken(name)](long row) {
        // Copies: once the menu stores the new block, this closure may be gone.
        const std::string label = name;
        const auto again = showAgain;
        blockLog().push_back(label + " " + std::to_string(row));
        // The successor block captures only the copied label and no token, so its own release is
        // never logged.
        again([label](long next) { blockLog().push_back(label + "'s successor " + std::to_string(next)); });
        blockLog().push_back(label + " ends");
    };
}

bool tapRow(const std::shared_ptr<ui::View>& window, ui::TableView& table, long row) {
    // Laying out first makes rectForRow describe the current rows and puts cells in place to be
    // hit.
    table.layoutIfNeeded();
    return tapInside(window, table, table.rectForRow(ui::IndexPath::forRow(row, 0)));
}

bool tapItem(const std::shared_ptr<ui::View>& window, ui::CollectionView& grid, long item) {
    grid.layoutIfNeeded();
    // The item's frame comes from the layout. If the layout has no attributes for that item, the
    // result is false and no tap happens.
    auto attributes = grid.collectionViewLayout()->layoutAttributesForItemAtIndexPath(ui::IndexPath::forItem(item, 0));
    return attributes && tapInside(window, grid, attributes->frame);
}

void WidgetRenderFixture::SetUp() {
    ControllerTest::SetUp();
    // showRoot returns the probe of the shown root. Its view becomes the white screen that every
    // widget is placed on.
    screen_ = showRoot("plain");
    screen_->view()->setBackgroundColor(ui::Color::white());
}

void WidgetRenderFixture::expectEachRendersAlone() {
    const ui::Size windowSize = appWindow()->bounds().size;
    for (const auto& placed : widgetsOnAScreen()) {
        // SCOPED_TRACE attaches the widget's name to every failure reported inside this loop
        // iteration.
        SCOPED_TRACE(placed.name);
        auto widget = placed.make(*screen_->view());
        ASSERT_NE(widget, nullptr);
        settle();
        // Whether the widget added itself or the table added it, it must end up directly on the
        // screen's view.
        ASSERT_EQ(widget->superview(), screen_->view());
        // The whole window is rendered, but only the widget's frame is checked for drawn pixels.
        const auto png = ui::render(*appWindow());
        EXPECT_TRUE(qvtest::RenderedPng::showsSomethingIn(png, windowSize, widget->frame()));
        qvtest::saveScreenshot(*appWindow(), "widget_" + placed.name);
        // Removing the widget and idling clears the screen, so the next widget renders alone.
        widget->removeFromSuperview();
        runUntilIdle();
    }
}

std::string WidgetRenderFixture::dumpAllTogether(const std::string& screenshotName) {
    // The returned views are not kept: each make call leaves its widget on the screen, and the
    // screen's view holds them.
    for (const auto& placed : widgetsOnAScreen()) placed.make(*screen_->view());
    settle();
    qvtest::saveScreenshot(*appWindow(), screenshotName);
    return qvtest::ViewDump::dump(*screen_->view());
}

}  // namespace widgettest
