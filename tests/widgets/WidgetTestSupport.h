#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/ControllerTest.h"
#include "ui/CollectionView.h"
#include "ui/TableView.h"
#include "ui/View.h"

namespace widgettest {

// A plain white screen filling `window`, for a widget to sit on.
std::shared_ptr<ui::View> addPlainScreen(const std::shared_ptr<ui::View>& window);

// Taps through real hit testing from `window`; false when the tap did not reach a view inside
// the list (covered, off screen, not laid out).
bool tapRow(const std::shared_ptr<ui::View>& window, ui::TableView& table, long row);
bool tapItem(const std::shared_ptr<ui::View>& window, ui::CollectionView& grid, long item);

// For blocks a widget stores and runs, which may replace themselves while they run (a block
// that shows the widget again with a new block). What such a block notes goes to a log that
// lives outside every block; a token it captures notes "<name> released" there when the last
// copy of the block goes. A block destroyed while it ran shows as its release noted before
// its end. After the replacing call, a block touches nothing it captured.
std::vector<std::string>& blockLog();
std::shared_ptr<int> releaseToken(const std::string& name);

// A row block for a menu that stores its block: it notes "<name> <row>", shows the menu again
// through `showAgain` with a block of its own, then notes "<name> ends". It holds a release
// token named after it, so a block that runs to its end before the menu lets it go leaves
// {"<name> <row>", "<name> ends", "<name> released"} in the log.
using RowBlock = std::function<void(long row)>;
RowBlock reshowingRowBlock(const std::string& name, std::function<void(RowBlock next)> showAgain);

// One main widget as a screen shows it: its name and how it is made and placed on the screen
// (it may also place itself, on the visible screen's view).
struct PlacedWidget {
    std::string name;
    std::function<std::shared_ptr<ui::View>(ui::View& screen)> make;
};

// Fixture of the render tests: a plain white screen, shown as the window's root, on which a
// group of widgets given as a table is rendered one widget at a time and dumped all together.
//
//   class TagWidgetsRenderTest : public widgettest::WidgetRenderFixture {
//       std::vector<widgettest::PlacedWidget> widgetsOnAScreen() override { return {...}; }
//       void settle() override { advance(0.5); runUntilIdle(); }
//   };
//   TEST_F(TagWidgetsRenderTest, EachTagWidgetRendersOnAPlainScreen) { expectEachRendersAlone(); }
//   TEST_F(TagWidgetsRenderTest, AScreenOfTagWidgetsDumps) {
//       EXPECT_TRUE(Golden::matches("widgets/tag_widgets_screen", dumpAllTogether("tag_widgets_screen")));
//   }
class WidgetRenderFixture : public qvtest::ControllerTest {
protected:
    void SetUp() override;

    // The group's widgets, in the order they are placed.
    virtual std::vector<PlacedWidget> widgetsOnAScreen() = 0;
    // Lets what was placed settle: layout, first ticks, every move done.
    virtual void settle() = 0;

    // Each widget alone on the screen, settled: it sits on the screen and the window's picture
    // shows something where it is (saved as the screenshot "widget_<name>"); then it goes.
    void expectEachRendersAlone();
    // Every widget on the screen together, settled: the screen's view-tree dump (the window is
    // also saved as the screenshot `screenshotName`).
    std::string dumpAllTogether(const std::string& screenshotName);

    const std::shared_ptr<qvtest::ControllerProbe>& screen() const { return screen_; }

private:
    std::shared_ptr<qvtest::ControllerProbe> screen_;
};

}  // namespace widgettest
