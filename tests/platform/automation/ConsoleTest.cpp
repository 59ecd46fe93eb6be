/*
 * Drives CommandSession end to end on a FormScreen inside a NavigationController, on the virtual
 * clock of ControllerTest, and checks exact answers, timing and effects on the form. run() feeds
 * one line and advances virtual time until the last printed line is "ok" or starts with "error: ",
 * then returns only what that line printed. CommandRunner's receiver, image probe and wait scale
 * are set through static calls and so outlive a test, as does Pace's interruption; TearDown puts
 * them back for the next test. The tests cover taps, typing through delegates, dumps that hide
 * secure text, covers and waits, scrolling, swiping, back, screenshots, scripts and exit status,
 * receive, push, pick, clear, tapping at a point, waiting for things to go or pictures to load,
 * and refused lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "automation/CommandParser.h"
#include "automation/CommandRunner.h"
#include "automation/CommandSession.h"
#include "automation/ListDriver.h"
#include "automation/Pace.h"
#include "automation/TransitionDriver.h"
#include "foundation/FileUtil.h"
#include "foundation/RunLoop.h"
#include "support/ControllerTest.h"
#include "support/TempDir.h"
#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"
#include "ui/BarButtonItem.h"
#include "ui/BlockAlertView.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImagePickerController.h"
#include "ui/Label.h"
#include "ui/LayoutObject.h"
#include "ui/LoadingHud.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "ui/TextFieldDelegate.h"
#include "ui/ToastView.h"

using namespace ui;
using automation::CommandRunner;
using automation::CommandSession;
using automation::ListDriver;
using automation::TransitionDriver;

namespace {

// Sixty rows titled "Row 0" to "Row 59", so "Row 60" names no row.
class Rows : public TableViewDataSource {
public:
    long numberOfRowsInSection(TableView&, long) override { return 60; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table,
                                                         const IndexPath& path) override {
        // Cells are dequeued under the "Row" identifier that viewDidLoad registers.
        auto cell = table.dequeueReusableCell("Row", path);
        cell->textLabel()->setText("Row " + std::to_string(path.row));
        return cell;
    }
};

// Names take letters only, as a form might insist.
class LettersOnly : public TextFieldDelegate {
public:
    // Refuses any change whose inserted text holds an ASCII digit, so typing "A1" leaves only "A".
    bool textFieldShouldChangeCharacters(TextField&, foundation::Utf16Range,
                                         std::string_view text) override {
        for (char c : text) {
            if (c >= '0' && c <= '9') return false;
        }
        return true;
    }
};

// Keeps whatever the field holds: every change is refused.
class KeepsItsText : public TextFieldDelegate {
public:
    // Refuses every change, deletion included, so clear cannot empty a field that has this
    // delegate.
    bool textFieldShouldChangeCharacters(TextField&, foundation::Utf16Range, std::string_view) override {
        return false;
    }
};

// A form as the app's screens build them: a button (also the screen's outlet
// "sendButton"), a name field, a password field, a button under a cover and
// a list of 60 rows.
class FormScreen : public ViewController, public LayoutObject {
    QV_VIEW_CLASS(FormScreen, ViewController)
public:
    // Counts TouchUpInside on "Press me".
    int presses = 0;
    // Must stay 0: the cover lies over this button, so no touch should reach it.
    int coveredPresses = 0;
    std::shared_ptr<TextField> name;
    std::shared_ptr<TextField> password;
    std::shared_ptr<TableView> list;
    // Counts EditingChanged events on the name field, one per accepted change.
    int nameEdits = 0;

    void viewDidLoad() override {
        View& root = *view();
        auto press = Button::make(Button::Type::Custom, {20, 100, 150, 44});
        press->setTitle("Press me");
        press->addTarget([this](Control&) { ++presses; }, ControlEvent::TouchUpInside);
        root.addSubview(press);
        // The outlet name lets `tap #sendButton` find this button without an accessibility id.
        setOutlet("sendButton", press);

        name = TextField::make({20, 160, 200, 30});
        name->setAccessibilityIdentifier("name");
        // Every keystroke typed into the name field passes through LettersOnly.
        name->setDelegate(letters_);
        name->addTarget([this](Control&) { ++nameEdits; }, ControlEvent::EditingChanged);
        root.addSubview(name);
        password = TextField::make({20, 200, 200, 30});
        password->setAccessibilityIdentifier("password");
        // A secure field: its text must never show in a dump, an answer or the log.
        password->setSecureTextEntry(true);
        root.addSubview(password);

        auto covered = Button::make(Button::Type::Custom, {200, 100, 150, 44});
        covered->setTitle("Covered");
        covered->addTarget([this](Control&) { ++coveredPresses; }, ControlEvent::TouchUpInside);
        root.addSubview(covered);
        // The cover spans x 190 to 360 and y 90 to 154, over the whole Covered button (200 to 350,
        // 100 to 144). It is added after the button, so a touch there reaches the plain View.
        auto cover = View::make({190, 90, 170, 64});
        cover->setBackgroundColor(Color::white());
        root.addSubview(cover);

        // The list starts at y 280 and is 300 points high, so only some of its 60 rows are in
        // sight at once.
        list = TableView::make({0, 280, 375, 300});
        list->setAccessibilityIdentifier("list");
        list->registerClass<TableViewCell>("Row");
        list->setDataSource(rows_);
        root.addSubview(list);
    }

private:
    std::shared_ptr<LettersOnly> letters_ = std::make_shared<LettersOnly>();
    std::shared_ptr<Rows> rows_ = std::make_shared<Rows>();
};

// A line that touches a view of the form, the view as its answer names it, and whether the
// form shows that it was touched.
struct TouchingLine {
    // The line as typed at the console.
    std::string line;
    // The view as an error answer names it, as in `"Press me"` or `#list`.
    std::string name;
    // Tells whether the form shows the line's effect.
    std::function<bool()> acted;
};

// The console on a form in a navigation container, on the virtual clock.
class ConsoleTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        // The form becomes the root of the navigation container, and finishAll completes its
        // transitions, so the form is visible before any line runs.
        form = foundation::Object::create<FormScreen>();
        navigation = NavigationController::make(form);
        appWindow()->setRootViewController(navigation);
        TransitionDriver::finishAll();
        // The session prints to `out` and counts its finish callbacks in `finishes`.
        session = CommandSession::make(out, [this] { ++finishes; });
    }
    void TearDown() override {
        // The session goes first, so nothing of it runs on after the static hooks are reset.
        session.reset();
        CommandRunner::setReceiver({});
        CommandRunner::setImageProbe({});
        CommandRunner::setWaitScale(1);
        automation::Pace::resetInterruption();
        ControllerTest::TearDown();
    }

    // Runs one line as typed at the console and answers what it printed.
    std::string run(const std::string& line) {
        // Only what this line prints is returned, so earlier answers never leak into this one.
        const size_t from = out.str().size();
        session->addLine(line);
        settleSession([&] { return answered(from); });
        return out.str().substr(from);
    }
    // Lets virtual time pass (at most a minute) until `done` holds.
    void settleSession(const std::function<bool()>& done) {
        // Work already posted runs first; then up to 1200 steps of 0.05 s give at most 60 s of
        // virtual time.
        runUntilIdle();
        for (int i = 0; i < 1200 && !done(); ++i) advance(0.05);
    }
    // Done when the text ends with a newline and its last line is "ok" or starts with "error: ".
    // For "screen …\nok\n" the last line is "ok\n", so a dump spanning many lines counts as
    // answered only once its final line comes.
    bool answered(size_t from) const {
        const std::string text = out.str().substr(from);
        if (text.empty() || text.back() != '\n') return false;
        const size_t start = text.rfind('\n', text.size() - 2);
        const std::string last = text.substr(start == std::string::npos ? 0 : start + 1);
        return last == "ok\n" || last.rfind("error: ", 0) == 0;
    }
    // The texts of the list's rows now in sight, as ListDriver reads them.
    std::vector<std::string> visibleRows() { return ListDriver::visibleTexts(form->list); }
    bool rowShows(const std::string& row) {
        const auto rows = visibleRows();
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    }

    // The form as it was before a line touched it.
    void resetForm() {
        // Only the state the touching lines change is reset.
        form->presses = 0;
        // "Bo" gives clear something to empty, and "Ann" is found inside whatever type leaves.
        form->name->setText("Bo");
        // Back to the top, where "Row 45" is out of sight and the swipe has room to move up.
        form->list->setContentOffset({0, 0});
    }
    // Tap, type, clear, swipe and scroll, each on the form as resetForm leaves it (where
    // "Row 45" is out of sight, so that the scroll drags).
    std::vector<TouchingLine> touchingLines() {
        // Each acted() is false on the form as resetForm leaves it; the covered test asserts this
        // before each run.
        return {
            {"tap \"Press me\"", "\"Press me\"", [this] { return form->presses == 1; }},
            {"type #name Ann", "#name", [this] { return form->name->text().find("Ann") != std::string::npos; }},
            {"clear #name", "#name", [this] { return form->name->text().empty(); }},
            {"swipe up #list", "#list", [this] { return form->list->contentOffset().y > 0; }},
            {"scroll #list \"Row 45\"", "#list", [this] { return rowShows("Row 45"); }},
        };
    }

    std::shared_ptr<FormScreen> form;
    std::shared_ptr<NavigationController> navigation;
    // All session output collects here; run() and answered() read the part after a saved length.
    std::ostringstream out;
    std::shared_ptr<CommandSession> session;
    // Counts session finish callbacks; scripts must end the session exactly once.
    int finishes = 0;
};

}  // namespace

// Each line's answer is checked in order, and the effects are checked on the form afterwards.
TEST_F(ConsoleTest, AnswersEachLineOkOrWithWhatWentWrong) {
    const struct {
        const char* line;
        const char* answer;
    } cases[] = {
        {"tap \"Press me\"", "ok\n"},
        {"tap #sendButton", "ok\n"},  // an outlet's name
        {"tap Covered", "error: \"Covered\" is covered (a touch there reaches a View)\n"},
        {"tap Nowhere", "error: nothing shows \"Nowhere\"\n"},
        {"tap #nope", "error: no view #nope\n"},
        {"tap", "error: tap needs one TEXT, #ID or X,Y (quote a text with blanks)\n"},
        {"tap Press me", "error: tap needs one TEXT, #ID or X,Y (quote a text with blanks)\n"},
        {"tap \"Press me", "error: a quoted text is not closed\n"},
        {"frobnicate", "error: unknown command \"frobnicate\" (help lists the commands)\n"},
        {"type #name \"Ann \\\"A1\\\" Lee\"", "ok\n"},
        {"type #name", "error: type needs #ID and one TEXT (quote a text with blanks)\n"},
        {"type #list x", "error: #list is not a text input\n"},
        {"type #ghost x", "error: no view #ghost\n"},
        {"scroll #name x", "error: #name is not a list\n"},
        {"back", "error: there is no screen to go back to\n"},
        {"wait \"Never shown\" 0.5", "error: \"Never shown\" did not show within 0.5 s\n"},
        {"wait #ghost 0.25", "error: #ghost did not show within 0.25 s\n"},
        {"screenshot shot.jpg", "error: screenshot needs one FILE.png\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.line), c.answer) << "line: " << c.line;

    // Two presses: by title and by the outlet name; the refused and erroneous taps changed
    // nothing.
    EXPECT_EQ(form->presses, 2);
    EXPECT_EQ(form->coveredPresses, 0);
    // Typed key by key through the field's delegate, which turns the digit away.
    EXPECT_EQ(form->name->text(), "Ann \"A\" Lee");
    // "Ann \"A1\" Lee" is 12 characters; the digit was refused, so 11 keystrokes went through,
    // each with one EditingChanged.
    EXPECT_EQ(form->nameEdits, 11);
    // Errors in typed lines neither end the session nor change its exit status.
    EXPECT_FALSE(session->isFinished());
    EXPECT_EQ(session->exitStatus(), 0);
}

TEST_F(ConsoleTest, DumpShowsTheWholeWindowButNeverASecureFieldsText) {
    // The password is typed first, so the later checks show it is kept out of the dump, every
    // answer and the log.
    EXPECT_EQ(run("type #password \"hunter2\""), "ok\n");
    EXPECT_EQ(form->password->text(), "hunter2");
    EXPECT_EQ(run("type #name Ann"), "ok\n");
    // A toast, a loading HUD over the list and an alert are shown, so the dump must reach beyond
    // the form's own views.
    ToastView::makeWindowToast("Saved");
    auto hud = LoadingHud::make({}, "Sending");
    hud->showOnView(form->list);
    BlockAlertView::make("Leave the form?", std::nullopt, "Stay", {"Leave"})->show();

    const std::string dump = run("dump");
    // A dump starts with the visible screen's class, then the window's tree.
    EXPECT_EQ(dump.rfind("screen FormScreen\nWindow ", 0), 0u) << dump;
    for (const char* shown :
         {"text=\"Press me\"", "text=\"Ann\"", "text=\"Row 0\"", "text=\"Saved\"",
          "text=\"Sending\"", "text=\"Leave the form?\"", "text=\"Leave\"", "secure=1"}) {
        EXPECT_NE(dump.find(shown), std::string::npos) << shown << " in\n" << dump;
    }
    // The typed password is nowhere: not in any answer, not in the log.
    EXPECT_EQ(out.str().find("hunter2"), std::string::npos);
    // logLines comes from ControllerTest and holds what was logged during the test.
    for (const auto& line : logLines()) EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
}

TEST_F(ConsoleTest, AnAlertTakesTheTapsUntilOneOfItsButtonsIsTapped) {
    long tapped = -1;
    // The callback records which button was tapped; "Leave" turns out as index 1.
    BlockAlertView::make("Leave the form?", std::nullopt, "Stay", {"Leave"}, [&](long index) {
        tapped = index;
    })->show();
    // While the alert shows, a tap on the form is answered as covered; rfind(…, 0) == 0 checks
    // that the answer starts with those words.
    EXPECT_EQ(run("tap \"Press me\"").rfind("error: \"Press me\" is covered", 0), 0u);
    EXPECT_EQ(run("tap Leave"), "ok\n");
    EXPECT_EQ(tapped, 1);
    // Once the alert is gone, the same tap reaches the form again.
    EXPECT_EQ(run("tap \"Press me\""), "ok\n");
    EXPECT_EQ(form->presses, 1);
}

// A view under a waiting overlay is touched once the overlay goes, looked for as `wait TEXT`
// looks, and not before: the answer comes after the cover went.
TEST_F(ConsoleTest, ACoveredViewIsTouchedOnceItsCoverGoes) {
    // Each touching line is run twice: once uncovered to time it, then under a HUD that goes after
    // 1 s.
    for (const auto& c : touchingLines()) {
        SCOPED_TRACE(c.line);
        // How long the line takes with nothing over the form.
        resetForm();
        ASSERT_FALSE(c.acted());
        double start = clock().now();
        ASSERT_EQ(run(c.line), "ok\n");
        // The time the line needs with nothing in the way, used as the upper bound below.
        const double uncovered = clock().now() - start;

        resetForm();
        auto hud = LoadingHud::make();
        hud->showOnView(form->view());
        // Starts true, so if the posted block never ran, the check that nothing happened while
        // covered fails.
        auto actedWhileCovered = std::make_shared<bool>(true);
        // After 1 s the block records whether the line had already acted, then hides the HUD.
        foundation::RunLoop::main().postAfter(1.0, [hud, acted = c.acted, actedWhileCovered] {
            *actedWhileCovered = acted();
            hud->hide();
        });
        start = clock().now();
        EXPECT_EQ(run(c.line), "ok\n");
        // Nothing may act while the cover is there.
        EXPECT_FALSE(*actedWhileCovered);
        EXPECT_TRUE(c.acted());
        // The answer comes no sooner than the cover goes, and no later than the uncovered time
        // plus 0.5 s after that.
        EXPECT_GE(clock().now() - start, 1.0);
        EXPECT_LT(clock().now() - start, 1.0 + uncovered + 0.5);
    }
}

// A cover that stays: each line fails after the console's usual wait, naming what lies over the
// view, and nothing was touched. A view that is not there is answered at once.
TEST_F(ConsoleTest, ACoverThatStaysFailsAfterTheWaitAndAMissingViewAtOnce) {
    // The HUD stays for the whole test.
    auto hud = LoadingHud::make();
    hud->showOnView(form->view());
    for (const auto& c : touchingLines()) {
        SCOPED_TRACE(c.line);
        resetForm();
        const double start = clock().now();
        // Each line waits the default time for the cover to go, then names the view and what a
        // touch there reaches.
        EXPECT_EQ(run(c.line), "error: " + c.name + " is covered (a touch there reaches a LoadingHud)\n");
        EXPECT_FALSE(c.acted());
        // The wait lasts at least kDefaultWaitSeconds and no more than 0.5 s beyond it.
        EXPECT_GE(clock().now() - start, automation::CommandParser::kDefaultWaitSeconds);
        EXPECT_LT(clock().now() - start, automation::CommandParser::kDefaultWaitSeconds + 0.5);
    }
    // A swipe with no #ID is aimed at the screen, so the answer names the screen.
    EXPECT_EQ(run("swipe left"), "error: the screen is covered (a touch there reaches a LoadingHud)\n");

    const struct {
        const char* line;
        const char* answer;
    } missing[] = {
        {"tap Nowhere", "error: nothing shows \"Nowhere\"\n"},
        {"tap #ghost", "error: no view #ghost\n"},
        {"type #ghost x", "error: no view #ghost\n"},
        {"clear #ghost", "error: no view #ghost\n"},
        {"swipe left #ghost", "error: no view #ghost\n"},
        {"scroll #ghost x", "error: no view #ghost\n"},
    };
    // A view that does not exist is answered with no virtual time passing: nothing is waited for.
    for (const auto& m : missing) {
        const double start = clock().now();
        EXPECT_EQ(run(m.line), m.answer);
        EXPECT_EQ(clock().now(), start) << m.line;
    }
}

TEST_F(ConsoleTest, ScrollDragsTheListEitherWayUntilTheRowShows) {
    // "Row 45" starts out of sight, so the list must drag forward, and the tap afterwards shows
    // the row can be touched.
    EXPECT_EQ(run("scroll #list \"Row 45\""), "ok\n");
    auto rows = visibleRows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Row 45"), rows.end());
    EXPECT_EQ(run("tap \"Row 45\""), "ok\n");

    // From near row 45, the list must drag back to bring "Row 2" into sight.
    EXPECT_EQ(run("scroll #list \"Row 2\""), "ok\n");
    rows = visibleRows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Row 2"), rows.end());

    // The rows run 0 to 59, so no scrolling can show "Row 60".
    EXPECT_EQ(run("scroll #list \"Row 60\""), "error: no row of #list shows \"Row 60\"\n");
}

TEST_F(ConsoleTest, SwipesMoveTheContentTheWayTheFingerGoes) {
    // A finger moving up pulls the content up, so the offset grows.
    EXPECT_EQ(run("swipe up #list"), "ok\n");
    const double afterUp = form->list->contentOffset().y;
    EXPECT_GT(afterUp, 0);
    EXPECT_EQ(run("swipe down #list"), "ok\n");
    // Swiping down moves it back, so the offset falls below what swiping up left.
    EXPECT_LT(form->list->contentOffset().y, afterUp);
    EXPECT_EQ(run("swipe left #ghost"), "error: no view #ghost\n");
}

TEST_F(ConsoleTest, BackTapsTheBarsBackButtonOrItsOwnArrowOrSwipesFromTheEdge) {
    // With the bar shown, back uses the bar's back button; with it hidden, it swipes from the
    // edge. Both must pop.
    for (const bool barHidden : {false, true}) {
        SCOPED_TRACE(barHidden ? "bar hidden" : "bar shown");
        navigation->setNavigationBarHidden(barHidden);
        navigation->pushViewController(ViewController::make(), true);
        TransitionDriver::finishAll();
        ASSERT_NE(appWindow()->visibleViewController(), form);

        EXPECT_EQ(run("back"), "ok\n");
        EXPECT_EQ(appWindow()->visibleViewController(), form);
        // The pop's transition is finished before the answer comes, so nothing is left pending.
        EXPECT_EQ(TransitionDriver::pending(), 0);
    }

    // A screen with its own back arrow as the first left item, which turns the edge swipe off.
    navigation->setNavigationBarHidden(false);
    // With the edge swipe off, the screen's own arrow is the only way back.
    navigation->interactivePopGestureRecognizer()->setEnabled(false);
    auto own = ViewController::make();
    auto arrow = BarButtonItem::withTitle("<", BarButtonItem::Style::Plain);
    // The action holds the navigation controller weakly, so the arrow does not keep alive the
    // controller that, through its screen, holds the arrow.
    std::weak_ptr<NavigationController> weakNavigation = navigation;
    arrow->setAction([weakNavigation](BarButtonItem&) {
        if (auto nav = weakNavigation.lock()) nav->popViewController(true);
    });
    own->navigationItem()->setLeftBarButtonItem(arrow);
    navigation->pushViewController(own, true);
    TransitionDriver::finishAll();
    ASSERT_EQ(appWindow()->visibleViewController(), own);
    // back finds the arrow as the screen's first left item and taps it.
    EXPECT_EQ(run("back"), "ok\n");
    EXPECT_EQ(appWindow()->visibleViewController(), form);
}

TEST_F(ConsoleTest, WaitsLetTheLoopRunAndTheTextFormAnswersOnceItShows) {
    // The label appears 1 s into the wait.
    foundation::RunLoop::main().postAfter(1.0, [this] {
        auto label = Label::make({20, 240, 200, 20});
        label->setText("Ready");
        form->view()->addSubview(label);
    });
    const double start = clock().now();
    EXPECT_EQ(run("wait Ready 5"), "ok\n");
    EXPECT_GE(clock().now() - start, 1.0);
    // The answer comes within 0.5 s of the label showing, so the text is checked often during the
    // wait.
    EXPECT_LT(clock().now() - start, 1.5);

    const double before = clock().now();
    EXPECT_EQ(run("wait 2"), "ok\n");
    // A fixed wait lasts at least its own seconds.
    EXPECT_GE(clock().now() - before, 2.0);

    // Text scrolled out of its list does not show until the list brings it in.
    auto far = Label::make({20, 1000, 200, 20});
    far->setText("Far below");
    form->list->addSubview(far);
    // The label is in the view tree but out of sight, so it does not count as showing.
    EXPECT_EQ(run("wait \"Far below\" 0.5"), "error: \"Far below\" did not show within 0.5 s\n");
    // scroll can bring a subview's text into sight, as well as a row's.
    EXPECT_EQ(run("scroll #list \"Far below\""), "ok\n");
    EXPECT_EQ(run("wait \"Far below\" 0.5"), "ok\n");
}

// The demo tests give every wait for a state more time on a loaded machine; a fixed wait keeps
// its seconds, and a scale below 1 (or not a number) is taken as 1.
TEST_F(ConsoleTest, AWaitScaleLengthensTheWaitsForAStateOnly) {
    // A scale of 3 makes every wait for a state three times as long; the answer names the scaled
    // time.
    CommandRunner::setWaitScale(3);
    const double start = clock().now();
    EXPECT_EQ(run("wait Later 0.5"), "error: \"Later\" did not show within 1.5 s\n");
    EXPECT_GE(clock().now() - start, 1.5);
    // The label comes at 1 s, within the scaled 1.5 s, though after the 0.5 s the line asks for.
    foundation::RunLoop::main().postAfter(1.0, [this] {
        auto label = Label::make({20, 240, 200, 20});
        label->setText("Later");
        form->view()->addSubview(label);
    });
    EXPECT_EQ(run("wait Later 0.5"), "ok\n");
    // wait gone is scaled too: the label stays, so the error comes after 1.5 s.
    EXPECT_EQ(run("wait gone Later 0.5"), "error: \"Later\" did not go within 1.5 s\n");
    // A view under a cover waits for it three times as long too.
    const double covered = clock().now();
    EXPECT_EQ(run("tap Covered"), "error: \"Covered\" is covered (a touch there reaches a View)\n");
    // The wait for a cover to go is also scaled.
    EXPECT_GE(clock().now() - covered, 3 * automation::CommandParser::kDefaultWaitSeconds);
    const double before = clock().now();
    EXPECT_EQ(run("wait 2"), "ok\n");
    // A fixed wait keeps its own seconds: 2 s, not 6 s.
    EXPECT_LT(clock().now() - before, 2.5);

    // A scale below 1, zero, negative or NaN is stored as 1.
    for (double unusable : {0.5, 0.0, -2.0, std::nan("")}) {
        CommandRunner::setWaitScale(unusable);
        EXPECT_EQ(CommandRunner::waitScale(), 1) << unusable;
    }
}

TEST_F(ConsoleTest, ScreenshotWritesAPngOfTheWindowsSize) {
    qvtest::TempDir dir;
    const std::string path = dir.file("form shot.png");
    // The quoted path has a blank in it, so the quotes keep it as one word.
    EXPECT_EQ(run("screenshot \"" + path + "\""), "ok\n");
    std::ifstream in(path, std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(png.size(), 24u);
    // The 8-byte signature that every PNG file starts with.
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // Reads a big-endian 32-bit number, the form PNG uses.
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) |
               (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) |
               static_cast<unsigned char>(png[at + 3]);
    };
    // The IHDR width is at byte 16 and the height at 20 (8 for the signature, 4 for the length, 4
    // for the type); they equal the window's size in points.
    EXPECT_EQ(be32(16), static_cast<unsigned>(appWindow()->bounds().width()));
    EXPECT_EQ(be32(20), static_cast<unsigned>(appWindow()->bounds().height()));

    // A folder that does not exist is not created: the write fails with an error naming the path.
    EXPECT_EQ(run("screenshot \"" + dir.file("no folder/shot.png") + "\""),
              "error: cannot write the screenshot to \"" + dir.file("no folder/shot.png") + "\"\n");
}

TEST_F(ConsoleTest, AScriptStopsAtItsFirstFailureWithStatusOne) {
    session->addScript(
        {"# fill in the form", "", "tap \"Press me\"", "tap #nope", "tap \"Press me\""});
    session->addLine("tap \"Press me\"");
    // Settles on the session ending, not on an answer, since the script stops the session.
    settleSession([&] { return session->isFinished(); });

    // Only the first tap runs: the script stops at its failure, and the typed line after it never
    // runs.
    EXPECT_EQ(out.str(), "ok\nerror: line 4: no view #nope\n");
    // A failed script gives exit status 1 and one finish callback.
    EXPECT_EQ(session->exitStatus(), 1);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(form->presses, 1);
}

TEST_F(ConsoleTest, InputRunsAfterTheScriptGoesOnAfterErrorsAndEndsWithIt) {
    // The typed line is added first, but the output shows it runs after the script.
    session->addLine("tap #nope");
    session->addScript({"tap \"Press me\""});
    session->addLine("wait 1");
    session->addLine("tap \"Press me\"");
    session->endInput();
    settleSession([&] { return session->isFinished(); });

    // In order: the script's tap, then the typed lines, which carry on past the error; endInput
    // then ends the session.
    EXPECT_EQ(out.str(), "ok\nerror: no view #nope\nok\nok\n");
    // An error in a typed line leaves the exit status at 0.
    EXPECT_EQ(session->exitStatus(), 0);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(form->presses, 2);
}

TEST_F(ConsoleTest, QuitEndsTheSessionBeforeTheLinesAfterIt) {
    // quit answers "ok" and ends the session; neither the script's next line nor the typed line
    // runs.
    session->addScript({"quit", "tap \"Press me\""});
    session->addLine("tap \"Press me\"");
    settleSession([&] { return session->isFinished(); });

    EXPECT_EQ(out.str(), "ok\n");
    EXPECT_EQ(session->exitStatus(), 0);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(form->presses, 0);
}

TEST_F(ConsoleTest, AMegabyteTextGetsAShortEscapedAnswer) {
    const std::string huge(1 << 20, 'x');
    // A megabyte text in quotes, as an id and as a row, and a text with a bad byte and a control
    // byte.
    for (const std::string& line : {"tap " + huge, "tap #" + huge, "scroll #list \"" + huge + "\"",
                                    std::string("tap \"bad \xFF\\n\x01 bytes\"")}) {
        const std::string answer = run(line);
        // Each answer stays under 300 bytes and is valid UTF-8, whatever the line held.
        EXPECT_LT(answer.size(), 300u) << answer.substr(0, 120);
        EXPECT_TRUE(foundation::Utf16::isValidUtf8(answer));
    }
    // The bad byte and the control byte are shown as \xFF and \x01, and the newline the parser
    // read from \n is written back as \n.
    EXPECT_EQ(run("tap \"bad \xFF\\n\x01 bytes\""), "error: nothing shows \"bad \\xFF\\n\\x01 bytes\"\n");
}

TEST_F(ConsoleTest, AScreenshotGoesOnlyToARegularFileAndNeverWaitsForAReader) {
    qvtest::TempDir dir;
    const std::string pipe = dir.file("pipe.png");
    // Opening a FIFO for writing blocks until a reader comes, so the screenshot must be refused
    // before any open.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A folder whose name ends in .png is refused too.
    ASSERT_TRUE(foundation::FileUtil::createDirectories(dir.file("folder.png")));
    // Answered at once: nobody reads the pipe, and the main loop does not wait for one.
    EXPECT_EQ(run("screenshot \"" + pipe + "\""),
              "error: cannot write the screenshot to \"" + pipe + "\" (not a regular file)\n");
    EXPECT_EQ(run("screenshot \"" + dir.file("folder.png") + "\"").rfind("error: cannot write the screenshot", 0), 0u);

    // A file that was there is replaced whole.
    ASSERT_TRUE(foundation::FileUtil::writeFile(dir.file("old.png"), std::string(1 << 20, 'o')));
    EXPECT_EQ(run("screenshot \"" + dir.file("old.png") + "\""), "ok\n");
    const auto png = foundation::FileUtil::readFile(dir.file("old.png"));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // No run of the old bytes is left, so the file was replaced whole.
    EXPECT_EQ(png->find("oooo"), std::string::npos);
}

TEST_F(ConsoleTest, TypingStopsWhenTheAppIsStopping) {
    int typed = 0;
    form->name->addTarget(
        [&](Control&) {
            // Interrupting on the fifth change stops the rest of the 10000 keystrokes.
            if (++typed == 5) automation::Pace::interrupt();
        },
        ControlEvent::EditingChanged);
    // The stopped typing still answers "ok", and the field keeps the five characters typed before
    // the stop.
    EXPECT_EQ(run("type #name " + std::string(10000, 'a')), "ok\n");
    EXPECT_EQ(form->name->text(), "aaaaa");
}

namespace {

// Records what `receive` hands the app; a scripted answer for each call.
struct ReceiverLog {
    // One entry per receiver call: "all" for a one-off delivery, "turn N" for each turn of a
    // repeat.
    std::vector<std::string> calls;  // "all: JSON" or "turn N: JSON"
    // What every call returns; the tests change it to script refusals.
    CommandRunner::Delivery answer{true, false, ""};

    CommandRunner::Receiver receiver() {
        // The receiver captures the log by pointer, so the log must outlive it; TearDown clears
        // the receiver.
        return [this](const std::string& json, std::optional<std::size_t> turn) {
            calls.push_back((turn ? "turn " + std::to_string(*turn) : std::string("all")) + ": " + json);
            return answer;
        };
    }
};

}  // namespace

TEST_F(ConsoleTest, ReceiveHandsTheMessagesToTheAppOnceOrInTurn) {
    // With no receiver set, receive is an error.
    EXPECT_EQ(run("receive \"{\\\"from\\\": \\\"x\\\"}\""),
              "error: this app has no messaging service to receive through\n");
    ReceiverLog log;
    CommandRunner::setReceiver(log.receiver());
    qvtest::TempDir dir;
    dir.write("notices.json", "[1, 2]");

    EXPECT_EQ(run("receive \"" + dir.file("notices.json") + "\""), "ok\n");
    EXPECT_EQ(run("receive \"{\\\"inline\\\": true}\""), "ok\n");
    // Both the file's text and the inline JSON go to the app whole, each as one "all" call.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"all: [1, 2]", "all: {\"inline\": true}"}));

    // Files that cannot be read are answered, and the app hears nothing of them.
    ASSERT_EQ(::mkfifo(dir.file("pipe.json").c_str(), 0600), 0);
    const struct {
        std::string line;
        std::string answer;
    } refused[] = {
        {"receive \"" + dir.file("missing.json") + "\"", "error: cannot read \"" + dir.file("missing.json") + "\"\n"},
        {"receive \"" + dir.file("pipe.json") + "\"",
         "error: cannot read \"" + dir.file("pipe.json") + "\" (not a regular file)\n"},
        {"receive \"" + dir.path() + "\"", "error: cannot read \"" + dir.path() + "\" (not a regular file)\n"},
    };
    // A missing file, a FIFO and a folder are each answered with an error.
    for (const auto& c : refused) EXPECT_EQ(run(c.line), c.answer);
    // None of those three reached the receiver: the count stays at the two earlier calls.
    EXPECT_EQ(log.calls.size(), 2u);

    // What the app refuses is the answer.
    log.answer = {false, false, "the messages are not JSON"};
    // When the app refuses, its message becomes the error text.
    EXPECT_EQ(run("receive \"[nope\""), "error: the messages are not JSON\n");

    // Repeating: one message at once, the next in turn, also while nobody can receive them.
    log.calls.clear();
    // A refusal with the second field true still answers "ok" under --every, and the repeat goes
    // on.
    log.answer = {false, true, "nobody is signed in to IM to receive the messages"};
    EXPECT_EQ(run("receive \"" + dir.file("notices.json") + "\" --every 2.5"), "ok\n");
    log.answer = {true, false, ""};
    // Turn 0 came at once; turns 1 and 2 come at 2.5 s and 5.0 s, within the 5.1 s that pass.
    advance(5.1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"turn 0: [1, 2]", "turn 1: [1, 2]", "turn 2: [1, 2]"}));
    // A list the app cannot read is answered at once and does not repeat.
    log.calls.clear();
    // A refusal with the second field false answers with the error, and this list does not repeat.
    log.answer = {false, false, "message 1 is not a JSON object"};
    EXPECT_EQ(run("receive \"[1]\" --every 1"), "error: message 1 is not a JSON object\n");
    log.answer = {true, false, ""};
    advance(2.6);
    // Only "turn 0: [1]" comes from the new line. The earlier repeat is still running: 5.1 s plus
    // 2.6 s is 7.7 s, past its turn 3 at 7.5 s.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"turn 0: [1]", "turn 3: [1, 2]"}));

    // The repetition ends with the session.
    session.reset();
    advance(10);
    EXPECT_EQ(log.calls.size(), 2u);
}

TEST_F(ConsoleTest, AScriptsFilesAreFoundBesideItAndTypedLinesInTheWorkingFolder) {
    ReceiverLog log;
    CommandRunner::setReceiver(log.receiver());
    qvtest::TempDir dir;
    dir.write("notices.json", "{\"beside\": \"the script\"}");
    // The script is given dir.path(), so its relative name is read from that folder; the absolute
    // path is read as it is.
    session->addScript({"receive notices.json", "receive \"" + dir.file("notices.json") + "\""}, dir.path());
    // A typed line resolves a relative name against the working folder, and the error keeps the
    // name as typed.
    session->addLine("receive notices.json");  // the test's working folder has none
    session->endInput();
    settleSession([&] { return session->isFinished(); });
    EXPECT_EQ(out.str(), "ok\nok\nerror: cannot read \"notices.json\"\n");
    EXPECT_EQ(log.calls.size(), 2u);
}

namespace {

// The application's delegate as far as pushes go.
class PushRecorder : public ApplicationDelegate {
public:
    void didReceiveRemoteNotification(Application&, const foundation::JsonValue& payload) override {
        // Each payload is stored as compact JSON, so the check below compares exact text.
        payloads.push_back(payload.json().dump());
    }
    std::vector<std::string> payloads;
};

}  // namespace

TEST_F(ConsoleTest, PushHandsThePayloadToTheAppAsTheSystemWould) {
    auto recorder = std::make_shared<PushRecorder>();
    // Launching with the recorder makes it the delegate that push hands payloads to.
    Application::shared().launch(recorder);
    qvtest::TempDir dir;
    dir.write("room.json", R"({"aps": {"alert": "开播啦"}, "pType": "1"})");

    EXPECT_EQ(run("push \"" + dir.file("room.json") + "\""), "ok\n");
    EXPECT_EQ(run("push \"{\\\"pType\\\": \\\"2\\\"}\""), "ok\n");
    // An array is JSON but not an object, so it is refused with its own message.
    EXPECT_EQ(run("push \"[1]\""), "error: a push payload is a JSON object\n");
    EXPECT_EQ(run("push \"{nope\""), "error: the push payload is not JSON\n");
    EXPECT_EQ(run("push \"" + dir.file("none.json") + "\""), "error: cannot read \"" + dir.file("none.json") + "\"\n");
    // Only the two objects reached the app, each dumped compactly; the refused payloads never did.
    EXPECT_EQ(recorder->payloads,
              (std::vector<std::string>{R"({"aps":{"alert":"开播啦"},"pType":"1"})", R"({"pType":"2"})"}));
    // Resets the shared application, so its delegate does not carry into the next test.
    Application::shared().reset();
}

namespace {

class PickRecorder : public ImagePickerDelegate {
public:
    // Records the picture's size and whether an edited picture came along, then dismisses the
    // picker.
    void imagePickerDidFinishPicking(ImagePickerController& picker, const ImagePickerMediaInfo& info) override {
        picked.push_back(info.originalImage ? info.originalImage->size() : Size{});
        edited = info.editedImage != nullptr;
        picker.dismissViewController(true);
    }
    // Counts cancels and dismisses the picker, so the form is visible again afterwards.
    void imagePickerDidCancel(ImagePickerController& picker) override {
        ++cancelled;
        picker.dismissViewController(true);
    }
    std::vector<Size> picked;
    bool edited = false;
    int cancelled = 0;
};

}  // namespace

TEST_F(ConsoleTest, PickPlaysThePersonAtThePhotoPicker) {
    qvtest::TempDir dir;
    // A 30 by 20 picture, so its size can be checked after the pick.
    const auto picture = Image::filled(Color::rgb(0.2, 0.4, 0.6), {30, 20})->pngData();
    ASSERT_TRUE(foundation::FileUtil::writeFile(dir.file("photo.png"),
                                                std::string(picture.begin(), picture.end())));
    dir.write("notes.txt", "no picture here");
    PickRecorder recorder;
    // Presents a picker with the given editing flag and media types, and waits for it to show.
    auto openPicker = [&](bool editing, std::vector<std::string> media = {ImagePickerController::kMediaTypeImage}) {
        auto picker = ImagePickerController::make();
        picker->setDelegate(&recorder);
        picker->setAllowsEditing(editing);
        picker->setMediaTypes(std::move(media));
        navigation->presentViewController(picker, true);
        TransitionDriver::finishAll();
    };

    // With no picker showing there is nothing to pick for, even with a good file.
    EXPECT_EQ(run("pick \"" + dir.file("photo.png") + "\""), "error: nothing to pick for: no photo picker shows\n");
    openPicker(true);
    EXPECT_EQ(run("pick \"" + dir.file("notes.txt") + "\""),
              "error: \"" + dir.file("notes.txt") + "\" holds no PNG or JPEG picture\n");
    EXPECT_EQ(run("pick \"" + dir.file("gone.png") + "\""), "error: cannot read \"" + dir.file("gone.png") + "\"\n");
    // Only a file holding a picture is picked; the text file and the missing file left the picker
    // open.
    EXPECT_EQ(run("pick \"" + dir.file("photo.png") + "\""), "ok\n");
    ASSERT_EQ(recorder.picked.size(), 1u);
    // The original picture arrives at the file's size.
    EXPECT_EQ(recorder.picked[0], (Size{30, 20}));
    EXPECT_TRUE(recorder.edited);  // the picture as the editor hands it, unchanged
    EXPECT_EQ(appWindow()->visibleViewController(), form);

    openPicker(false);
    // pick with no file cancels the picker.
    EXPECT_EQ(run("pick"), "ok\n");
    EXPECT_EQ(recorder.cancelled, 1);
    EXPECT_EQ(appWindow()->visibleViewController(), form);

    openPicker(false, {ImagePickerController::kMediaTypeMovie});
    // A picker offering only movies refuses a picture, and the delegate hears nothing.
    EXPECT_EQ(run("pick \"" + dir.file("photo.png") + "\""), "error: the photo picker offers no pictures\n");
    EXPECT_EQ(recorder.picked.size(), 1u);
}

TEST_F(ConsoleTest, ClearEmptiesAFieldThroughItsEditPath) {
    EXPECT_EQ(run("type #name \"Ann Lee\""), "ok\n");
    const int edits = form->nameEdits;
    EXPECT_EQ(run("clear #name"), "ok\n");
    EXPECT_EQ(form->name->text(), "");
    // Clearing sends one change for the whole text, not one per character.
    EXPECT_EQ(form->nameEdits, edits + 1);  // one change, as the field's delete would send
    EXPECT_EQ(run("type #name Bo"), "ok\n");
    EXPECT_EQ(form->name->text(), "Bo");  // typing starts over, not after the old text

    EXPECT_EQ(run("type #password \"hunter2\""), "ok\n");
    EXPECT_EQ(run("clear #password"), "ok\n");
    EXPECT_EQ(form->password->text(), "");
    // Clearing a field that is already empty still answers "ok".
    EXPECT_EQ(run("clear #password"), "ok\n");  // already empty

    EXPECT_EQ(run("clear #list"), "error: #list is not a text input\n");
    EXPECT_EQ(run("clear #ghost"), "error: no view #ghost\n");
    // A delegate that refuses the deletion keeps the text, and the answer says so.
    EXPECT_EQ(run("type #name Ann"), "ok\n");
    // type adds to the text already in the field, so "Bo" followed by "Ann" gives "BoAnn".
    ASSERT_EQ(form->name->text(), "BoAnn");
    auto keeper = std::make_shared<KeepsItsText>();
    form->name->setDelegate(keeper);
    // With every change refused, clear answers that the field kept its text, and leaves the text
    // as it was.
    EXPECT_EQ(run("clear #name"), "error: #name kept its text\n");
    EXPECT_EQ(form->name->text(), "BoAnn");
    // The password typed earlier never appears in any answer.
    EXPECT_EQ(out.str().find("hunter2"), std::string::npos);
}

TEST_F(ConsoleTest, TapAtAPointReachesWhatAFingerThereWould) {
    // The middle of "Press me" (20, 100, 150 x 44), in window points.
    EXPECT_EQ(run("tap 95,122"), "ok\n");
    EXPECT_EQ(form->presses, 1);
    // Over the covered button a finger meets the cover: the tap happens, the button hears nothing.
    EXPECT_EQ(run("tap 275,122"), "ok\n");
    EXPECT_EQ(form->coveredPresses, 0);
    const Size size = appWindow()->bounds().size;
    // An x equal to the window's width is already outside it, so the valid range stops one short
    // of the width.
    const std::string outside = "tap " + std::to_string(static_cast<int>(size.width)) + ",10";
    char window[64];
    // The answer writes the window's size with %g, so whole sizes carry no decimals.
    std::snprintf(window, sizeof window, "%g,%g", size.width, size.height);
    EXPECT_EQ(run(outside), "error: " + std::to_string(static_cast<int>(size.width)) + ",10 is outside the window (" +
                                std::string(window) + ")\n");
    // A y far beyond the height is refused the same way, and nothing was pressed.
    EXPECT_EQ(run("tap 10,100000"), "error: 10,100000 is outside the window (" + std::string(window) + ")\n");
    EXPECT_EQ(form->presses, 1);
}

TEST_F(ConsoleTest, BackDismissesAPresentedScreenThroughItsOwnBackArrow) {
    // A sign-in form presented in a container of its own, with a back arrow that dismisses it.
    auto presented = ViewController::make();
    auto arrow = BarButtonItem::withTitle("<", BarButtonItem::Style::Plain);
    std::weak_ptr<ViewController> weakPresented = presented;
    // The arrow holds the screen weakly and dismisses its container, the way a presented sign-in
    // form closes.
    arrow->setAction([weakPresented](BarButtonItem&) {
        if (auto screen = weakPresented.lock()) screen->navigationController()->dismissViewController(true);
    });
    presented->navigationItem()->setLeftBarButtonItem(arrow);
    navigation->presentViewController(NavigationController::make(presented), true);
    TransitionDriver::finishAll();
    ASSERT_EQ(appWindow()->visibleViewController(), presented);
    // back finds the arrow on the presented screen and taps it, which dismisses the whole
    // container.
    EXPECT_EQ(run("back"), "ok\n");
    EXPECT_EQ(appWindow()->visibleViewController(), form);
    // Back on the root form there is neither a screen to pop nor one to dismiss.
    EXPECT_EQ(run("back"), "error: there is no screen to go back to\n");

    // Presented without any back control: nothing to tap, and no edge to swipe a first screen from.
    auto bare = ViewController::make();
    navigation->presentViewController(NavigationController::make(bare), true);
    TransitionDriver::finishAll();
    // A first screen in its own container has no edge to swipe from, and with no arrow, back has
    // nothing to use.
    EXPECT_EQ(run("back"), "error: there is no back control to dismiss the screen with\n");
    EXPECT_EQ(appWindow()->visibleViewController(), bare);
}

TEST_F(ConsoleTest, WaitGoneAnswersOnceTheTextOrViewNoLongerShows) {
    auto toast = Label::make({20, 240, 200, 20});
    toast->setText("Saved");
    toast->setAccessibilityIdentifier("toast");
    form->view()->addSubview(toast);
    // Hiding the label after 1 s makes its text stop showing, though the label stays in the tree.
    foundation::RunLoop::main().postAfter(1.0, [toast] { toast->setHidden(true); });
    const double start = clock().now();
    EXPECT_EQ(run("wait gone Saved 5"), "ok\n");
    EXPECT_GE(clock().now() - start, 1.0);
    EXPECT_LT(clock().now() - start, 1.5);
    // A hidden view counts as gone.
    EXPECT_EQ(run("wait gone #toast 0.5"), "ok\n");
    // What never showed counts as gone at once.
    EXPECT_EQ(run("wait gone Nowhere 0.5"), "ok\n");  // what never showed is gone already

    // Views that stay in sight fail after the wait, with the time named in the answer.
    EXPECT_EQ(run("wait gone \"Press me\" 0.5"), "error: \"Press me\" did not go within 0.5 s\n");
    EXPECT_EQ(run("wait gone #name 0.25"), "error: #name did not go within 0.25 s\n");
}

TEST_F(ConsoleTest, WaitImagesAnswersOncePicturesInViewHaveCome) {
    // Pictures still on their way: the probe's set. One in view, one in a hidden view.
    std::set<const View*> loading;
    // A view counts as loading a picture while it is in `loading`.
    CommandRunner::setImageProbe([&](const View& view) { return loading.count(&view) > 0; });
    auto inView = View::make({20, 240, 40, 40});
    auto hidden = View::make({80, 240, 40, 40});
    hidden->setHidden(true);
    form->view()->addSubview(inView);
    form->view()->addSubview(hidden);
    // The hidden view stays in the set throughout, but only views in sight are waited for.
    loading = {inView.get(), hidden.get()};
    // The view in sight finishes loading after 1 s.
    foundation::RunLoop::main().postAfter(1.0, [&] { loading.erase(inView.get()); });

    const double start = clock().now();
    EXPECT_EQ(run("wait images 5"), "ok\n");
    EXPECT_GE(clock().now() - start, 1.0);
    EXPECT_LT(clock().now() - start, 1.5);

    loading.insert(inView.get());
    // The answer counts the pictures still loading in view: one, with the hidden one left out.
    EXPECT_EQ(run("wait images 0.5"), "error: 1 picture in view did not load within 0.5 s\n");
    CommandRunner::setImageProbe({});
    // With no probe set, no view is loading, so the wait answers at once.
    EXPECT_EQ(run("wait images 0.5"), "ok\n");  // an app that loads no pictures waits for none
}

TEST_F(ConsoleTest, ALineThatCouldNotBeReadIsAnsweredInItsTurn) {
    session->addLine("tap \"Press me\"");
    // A line that could not be read is answered with its reason, in its place among the other
    // lines.
    session->addRefusedLine("the line is too long");
    session->addLine("tap \"Press me\"");
    session->endInput();
    settleSession([&] { return session->isFinished(); });
    EXPECT_EQ(out.str(), "ok\nerror: the line is too long\nok\n");
    // The refused line does not change the exit status, and both taps ran.
    EXPECT_EQ(session->exitStatus(), 0);
    EXPECT_EQ(form->presses, 2);
}
