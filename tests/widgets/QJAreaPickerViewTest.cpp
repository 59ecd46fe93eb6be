/*
 * Checks the area picker, which reads province, city and district entries from a citydata.json
 * under the main bundle's resource root and offers them on two or three wheels. Moving a wheel
 * rewrites two shared records, one of names and one of codes, resets the wheels to its right and
 * tells the delegate once per move. Each test writes its own JSON into a temporary directory and
 * points the bundle there. Teardown points the bundle back at the shipped resources and stops the
 * log capture that tests read to see why data was refused. The last test loads the shipped file
 * itself and checks its codes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "foundation/Bundle.h"
#include "foundation/Log.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"
#include "support/UiTest.h"
#include "ui/LayoutRegistry.h"
#include "widgets/QJAreaPickerView.h"

using namespace ui;
using widgets::QJAreaPickerView;
using widgets::QJLocation;

namespace {

// Cities as an array, as a single object and absent; districts as an array, a single object and
// absent; a province without cities; entries that are not objects or lack keys.
constexpr const char* kAreas = R"([
 {"name": "甲省", "code": "010000", "city": [
  {"name": "甲一市", "code": "010100", "district": [{"name": "甲一区", "code": "010101"}, {"name": "甲二区", "code": "010102"}]},
  {"name": "甲二市", "code": "010200"},
  {"name": "甲三市", "code": "010300", "district": {"name": "独区", "code": "010301"}}
 ]},
 {"name": "乙省", "code": "020000", "city": {"name": "乙市", "code": "020100", "district": [{"name": "乙区", "code": "020101"}]}},
 {"name": "丙省", "code": "030000"},
 {"name": "丁省", "code": "040000", "city": [{"name": "丁市"}, 5, {"code": "040300", "district": ["x", {"name": "丁区"}]}]}
])";

// Counts the picker's two delegate calls, so tests can expect one change per wheel move and one
// call per confirm.
class Listener : public widgets::QJAreaPickerDelegate {
public:
    int changes = 0;
    int confirms = 0;
    void pickerDidChaneStatus(QJAreaPickerView&) override { ++changes; }
    void onConfirmClicked(QJAreaPickerView&) override { ++confirms; }
};

// Name and code of province, city and district.
struct Choice {
    std::string state, stateCode, city, cityCode, district, districtCode;
    // The defaulted comparison makes EXPECT_EQ check all six strings, and PrintTo below lets gtest
    // print a mismatch.
    bool operator==(const Choice&) const = default;
};

void PrintTo(const Choice& c, std::ostream* os) {
    *os << c.state << "/" << c.stateCode << " " << c.city << "/" << c.cityCode << " " << c.district << "/"
        << c.districtCode;
}

class QJAreaPickerViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Every log line is kept for logged(), which searches them by substring.
        foundation::Log::setCapture([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        foundation::Log::setCapture({});
        // An empty root sends the bundle back to its shipped resources for the next test.
        foundation::Bundle::main().setResourceRoot("");
        UiTest::TearDown();
    }
    // When json is null nothing is written, so the picker reads whatever citydata.json the
    // directory holds; a fresh directory holds none.
    std::shared_ptr<QJAreaPickerView> pickerOver(const char* json, int style = QJAreaPickerView::kStyleProvinceCityDistrict) {
        if (json) dir.write("citydata.json", json);
        foundation::Bundle::main().setResourceRoot(dir.path());
        return QJAreaPickerView::initWithStyle(style, listener, {});
    }
    // The names come from locate() and the codes from locateCode(), and both are dereferenced. The
    // tests therefore expect both records to exist even for unusable data.
    static Choice choice(QJAreaPickerView& p) {
        const QJLocation& n = *p.locate();
        const QJLocation& c = *p.locateCode();
        return {n.state, c.state, n.city, c.city, n.district, c.district};
    }
    static std::vector<int> rowCounts(QJAreaPickerView& p) {
        std::vector<int> out;
        auto wheel = p.locatePicker();
        for (int c = 0; c < wheel->numberOfComponents(); ++c) out.push_back(wheel->numberOfRowsInComponent(c));
        return out;
    }
    bool logged(const std::string& part) const {
        for (const auto& l : logLines) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }

    // The unusable-data test swaps this for a fresh directory on each case.
    qvtest::TempDir dir{"area-picker"};
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
    std::vector<std::string> logLines;
};

}  // namespace

TEST_F(QJAreaPickerViewTest, BuildsFromItsLayoutWithTheButtonsHiddenAndChoosesTheFirstEntries) {
    auto picker = pickerOver(kAreas);
    ASSERT_TRUE(picker);
    ASSERT_TRUE(picker->locatePicker());
    EXPECT_TRUE(picker->confirmButton()->isHidden());
    EXPECT_TRUE(picker->cancelButton()->isHidden());
    EXPECT_EQ(picker->locatePicker()->dataSource().get(), picker.get());
    // The rows are 4, 3 and 2: four provinces, three cities under the first province and two
    // districts under its first city.
    EXPECT_EQ(rowCounts(*picker), (std::vector<int>{4, 3, 2}));
    // titleForRow takes the row first and the component second, so (1, 0) is the second province
    // and (1, 2) is the second district.
    EXPECT_EQ(picker->locatePicker()->titleForRow(1, 0), "乙省");
    EXPECT_EQ(picker->locatePicker()->titleForRow(1, 2), "甲二区");
    EXPECT_EQ(choice(*picker), (Choice{"甲省", "010000", "甲一市", "010100", "甲一区", "010101"}));
    EXPECT_EQ(listener->changes, 0);
    picker->confirm();
    EXPECT_EQ(listener->confirms, 1);
    // Confirming reports once and takes the picker out of any superview.
    EXPECT_EQ(picker->superview(), nullptr);
}

TEST_F(QJAreaPickerViewTest, WheelMovementsRewriteTheChoice) {
    struct Move {
        int component, row;
    };
    struct Case {
        const char* name;
        int style;
        std::vector<Move> moves;
        Choice choice;
        std::vector<int> rows;
        std::vector<int> selected;
    };
    const int three = QJAreaPickerView::kStyleProvinceCityDistrict;
    const int two = QJAreaPickerView::kStyleProvinceCity;
    // An empty wheel reports -1 as its selected row. 甲二市 has no district key, so its wheel is
    // empty and the district reads 其他 with no code. 丁省 lists three city entries, counting the bare
    // 5, and row 2 lacks a name, so the city is empty with code 040300. That city's district row 0
    // is a string, which reads as an empty name and code. With two wheels the district stays
    // empty, even for a province without cities.
    const std::vector<Case> cases = {
        {.name = "district wheel", .style = three, .moves = {{2, 1}},
         .choice = {"甲省", "010000", "甲一市", "010100", "甲二区", "010102"}, .rows = {4, 3, 2}, .selected = {0, 0, 1}},
        {.name = "a city without districts: 其他 and no code", .style = three, .moves = {{1, 1}},
         .choice = {"甲省", "010000", "甲二市", "010200", "其他", ""}, .rows = {4, 3, 0}, .selected = {0, 1, -1}},
        {.name = "a single district object is one row", .style = three, .moves = {{1, 2}},
         .choice = {"甲省", "010000", "甲三市", "010300", "独区", "010301"}, .rows = {4, 3, 1}, .selected = {0, 2, 0}},
        {.name = "a single city object is one row", .style = three, .moves = {{0, 1}},
         .choice = {"乙省", "020000", "乙市", "020100", "乙区", "020101"}, .rows = {4, 1, 1}, .selected = {1, 0, 0}},
        {.name = "a province resets city and district", .style = three, .moves = {{1, 2}, {0, 0}},
         .choice = {"甲省", "010000", "甲一市", "010100", "甲一区", "010101"}, .rows = {4, 3, 2}, .selected = {0, 0, 0}},
        {.name = "a province without cities empties the city", .style = three, .moves = {{1, 2}, {0, 2}},
         .choice = {"丙省", "030000", "", "", "其他", ""}, .rows = {4, 0, 0}, .selected = {2, -1, -1}},
        {.name = "entries lacking keys or not objects read as empty", .style = three, .moves = {{0, 3}, {1, 2}, {2, 0}},
         .choice = {"丁省", "040000", "", "040300", "", ""}, .rows = {4, 3, 2}, .selected = {3, 2, 0}},
        {.name = "two wheels: the district is never set", .style = two, .moves = {{1, 1}, {0, 1}},
         .choice = {"乙省", "020000", "乙市", "020100", "", ""}, .rows = {4, 1}, .selected = {1, 0}},
        {.name = "two wheels: a province without cities", .style = two, .moves = {{0, 2}},
         .choice = {"丙省", "030000", "", "", "", ""}, .rows = {4, 0}, .selected = {2, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The listener is shared across cases, so its count is reset before each one.
        listener->changes = 0;
        auto picker = pickerOver(kAreas, c.style);
        ASSERT_TRUE(picker);
        // Each move is expected to produce exactly one change call, which is checked below.
        for (const auto& m : c.moves) picker->locatePicker()->moveWheel(m.component, m.row);
        EXPECT_EQ(choice(*picker), c.choice);
        EXPECT_EQ(rowCounts(*picker), c.rows);
        std::vector<int> selected;
        // Only as many wheels as the style has are read: two or three.
        for (int w = 0; w < static_cast<int>(c.rows.size()); ++w) {
            selected.push_back(picker->locatePicker()->selectedRowInComponent(w));
        }
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(listener->changes, static_cast<int>(c.moves.size()));
    }
}

TEST_F(QJAreaPickerViewTest, BeforeAnyMovementAFirstCityWithoutDistrictsHasAnEmptyDistrict) {
    auto picker = pickerOver(R"([{"name": "省", "code": "1", "city": [{"name": "市", "code": "2"}]}])");
    EXPECT_EQ(choice(*picker), (Choice{"省", "1", "市", "2", "", ""}));
    EXPECT_EQ(rowCounts(*picker), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(picker->locatePicker()->titleForRow(0, 2), "");
    // The 其他 fallback comes only from a city-wheel movement. Before any movement, the empty
    // district wheel leaves the district empty; moving to the same city row fills it in.
    picker->locatePicker()->moveWheel(1, 0);
    EXPECT_EQ(choice(*picker), (Choice{"省", "1", "市", "2", "其他", ""}));
}

TEST_F(QJAreaPickerViewTest, TheRecordsAreSharedAndChangedInPlace) {
    auto picker = pickerOver(kAreas);
    // The records are held across a move to check that they are the same objects, updated rather
    // than replaced.
    std::shared_ptr<QJLocation> names = picker->locate();
    std::shared_ptr<QJLocation> codes = picker->locateCode();
    // Moving to the second province puts its first city's code, 020100, into the held codes
    // record.
    picker->locatePicker()->moveWheel(0, 1);
    EXPECT_EQ(names, picker->locate());
    EXPECT_EQ(names->state, "乙省");
    EXPECT_EQ(codes->city, "020100");
    EXPECT_TRUE(logged("020100") == false);  // only a city-wheel movement logs its code
    picker->locatePicker()->moveWheel(1, 0);
    EXPECT_TRUE(logged("020100"));
}

TEST_F(QJAreaPickerViewTest, UnusableDataGivesEmptyWheelsAndAnEmptyChoiceNeverACrash) {
    struct Case {
        const char* name;
        const char* json;  // null: no file at all
        const char* log;
    };
    // Each case's log text is the part logged() must find. Every case gives empty wheels and an
    // empty Choice.
    const std::vector<Case> cases = {
        {"no file", nullptr, "no citydata.json"},
        {"not JSON", "[{\"name\": ", "unreadable"},
        {"not UTF-8", "[{\"name\": \"\xff\xfe\"}]", "unreadable"},
        {"not a list", R"({"name": "省"})", "not a list"},
        {"an empty list", "[]", "no province"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old directory is swapped into fresh and goes out of scope at the end of the
        // iteration, so no file from the previous case remains.
        qvtest::TempDir fresh{"area-picker"};
        std::swap(dir, fresh);
        logLines.clear();
        auto picker = pickerOver(c.json);
        ASSERT_TRUE(picker);
        EXPECT_EQ(rowCounts(*picker), (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(choice(*picker), Choice{});
        // On failure, this prints the last captured line to show what was logged instead.
        EXPECT_TRUE(logged(c.log)) << (logLines.empty() ? "" : logLines.back());
        picker->locatePicker()->moveWheel(0, 0);  // an empty wheel does not move
        // Confirming an empty picker must leave the choice empty without a crash.
        picker->confirm();
        EXPECT_EQ(choice(*picker), Choice{});
    }
}

TEST_F(QJAreaPickerViewTest, SlidesInFromBelowAndOutAgain) {
    auto picker = pickerOver(kAreas);
    auto host = View::make({0, 0, 375, 600});
    window()->addSubview(host);
    // The picker's own height before it is shown, used for both expected frames.
    const double h = picker->frame().height();
    picker->showInView(host);
    EXPECT_EQ(picker->superview(), host);
    // The frame is set at once to the end of the slide, with the picker's bottom on the host's
    // bottom; the 0.3 s advance lets the slide finish.
    EXPECT_EQ(picker->frame(), (Rect{0, 600 - h, 375, h}));
    advance(0.3);
    picker->cancelPicker();
    // Cancelling moves the frame below the host at once, but the picker stays in the host until
    // the slide ends: it is still there at 0.29 s and gone at 0.31 s.
    EXPECT_EQ(picker->frame(), (Rect{0, 600, 375, h}));
    advance(0.29);
    EXPECT_EQ(picker->superview(), host);
    advance(0.02);
    EXPECT_EQ(picker->superview(), nullptr);

    // The hidden confirm button's action confirms, then closes.
    picker->showInView(host);
    advance(0.3);
    // The confirm button is hidden, yet its action still runs when it is sent directly.
    picker->confirmButton()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(listener->confirms, 1);
    advance(0.31);
    EXPECT_EQ(picker->superview(), nullptr);
}

TEST_F(QJAreaPickerViewTest, TheShippedFileListsEveryProvinceWithCitiesAndUniqueSixDigitCodes) {
    // An empty root makes loadProvinces read the shipped file.
    foundation::Bundle::main().setResourceRoot("");
    const auto provinces = QJAreaPickerView::loadProvinces();
    ASSERT_EQ(provinces.size(), 34u);
    std::set<std::string> codes;
    size_t cities = 0, districts = 0;
    const std::regex sixDigits("[0-9]{6}");
    // Every name must be non-empty, and every code must be six digits and unique across provinces,
    // cities and districts together.
    auto take = [&](const std::string& name, const std::string& code) {
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(std::regex_match(code, sixDigits)) << code;
        EXPECT_TRUE(codes.insert(code).second) << "duplicate " << code;
    };
    for (const auto& p : provinces) {
        SCOPED_TRACE(p.name);
        take(p.name, p.code);
        // Province codes end in 0000. A city shares its province's first two digits, and a
        // district shares its city's first four.
        EXPECT_EQ(p.code.substr(2), "0000");
        EXPECT_FALSE(p.cities.empty());
        for (const auto& c : p.cities) {
            take(c.name, c.code);
            EXPECT_EQ(c.code.substr(0, 2), p.code.substr(0, 2));
            ++cities;
            for (const auto& d : c.districts) {
                take(d.name, d.code);
                EXPECT_EQ(d.code.substr(0, 4), c.code.substr(0, 4));
                ++districts;
            }
        }
    }
    EXPECT_GT(cities, 350u);
    EXPECT_GT(districts, 3000u);
    EXPECT_EQ(provinces.front().name, "北京市");
    EXPECT_EQ(provinces.front().cities.front().name, "北京市");

    // A picker built over the shipped file chooses the first province, city and district, as it
    // does over the small file.
    auto picker = QJAreaPickerView::initWithStyle(QJAreaPickerView::kStyleProvinceCityDistrict, listener, {});
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->locate()->state, "北京市");
    EXPECT_EQ(picker->locateCode()->city, "110100");
    EXPECT_FALSE(picker->locate()->district.empty());
}
