/*
 * Shows a bottom sheet with a birth-date picker and two rows, the age and the sign derived from
 * the picked date, and reports them through the result block. showToView creates the sheet, which
 * the constructor leaves hidden, stores the block, adds the sheet to the view and unhides it.
 * didCreate lays out the table, with a header label and the picker as its footer, starting from
 * the signed-in user's birth date. Each picker change stores the date and reloads the table. Each
 * row built recomputes its text and calls report, so the block fires again on every reload.
 */
#include "profile/CheckAgeActionSheet.h"

#include <array>
#include <utility>

#include "api/QVAPPSingleton.h"
#include "foundation/Calendar.h"
#include "foundation/DateFormat.h"
#include "foundation/Format.h"
#include "profile/QVSettingCell.h"
#include "shell/DateExtensions.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace profile {

namespace {

// The sheet's own line under the header and under each row, found again by its tag so a row
// handed out again keeps one.
constexpr long kRowLineTag = 4301;

// One shared formatter for kDateFormat, used both to parse the stored birth date and to format
// birth_.
const foundation::DateFormat& dateFormat() {
    return foundation::DateFormat::shared(CheckAgeActionSheet::kDateFormat);
}

// A line one point high at the bottom of a band kRowHeight high, in the sheet's line color.
std::shared_ptr<ui::View> line(double width) {
    auto view = ui::View::make(ui::Rect{0, CheckAgeActionSheet::kRowHeight - 1, width, 1});
    view->setBackgroundColor(CheckAgeActionSheet::lineColor());
    return view;
}

}  // namespace

std::string CheckAgeActionSheet::constellationOf(int month, int day) {
    struct Boundary {
        int lastDay;        // the last day of the month under the first sign
        const char* first;  // days 1 to lastDay
        const char* second; // the rest of the month
    };
    // Indexed by month minus one; each entry splits its month at lastDay. For March, day 21 is
    // past the entry's lastDay 20 and gives its second name, while day 20 gives its first.
    static constexpr std::array<Boundary, 12> kTable{{
        {19, "摩羯座", "水瓶座"},
        {18, "水瓶座", "双鱼座"},
        {20, "双鱼座", "白羊座"},
        {19, "白羊座", "金牛座"},
        {20, "金牛座", "双子座"},
        {21, "双子座", "巨蟹座"},
        {22, "巨蟹座", "狮子座"},
        {22, "狮子座", "处女座"},
        {22, "处女座", "天秤座"},
        {23, "天秤座", "天蝎座"},
        {21, "天蝎座", "射手座"},
        {20, "射手座", "摩羯座"},
    }};
    // A month outside 1 to 12 or a day outside 1 to 31 gives an empty string.
    if (month < 1 || month > 12 || day < 1 || day > 31) return "";
    const Boundary& entry = kTable[static_cast<std::size_t>(month - 1)];
    return day <= entry.lastDay ? entry.first : entry.second;
}

std::string CheckAgeActionSheet::constellationOfDate(double date) {
    const auto parts = foundation::Calendar().components(date);
    return constellationOf(parts.month, parts.day);
}

long CheckAgeActionSheet::ageOfDate(double date) {
    const foundation::Calendar calendar;
    // The difference of calendar years plus one, ignoring month and day: a birth year ten years
    // before the current year gives 11.
    return calendar.year(shell::DateExtensions::now()) - calendar.year(date) + 1;
}

double CheckAgeActionSheet::startDate() {
    const auto& record = shell::QVAPPSingleton::instance().currentLoginUserInfo();
    // With no signed-in record, no birth date, or one that does not parse with kDateFormat, the
    // picker starts at today.
    if (record && record->birth) {
        if (auto date = dateFormat().parse(*record->birth)) return *date;
    }
    return shell::DateExtensions::today();
}

std::shared_ptr<CheckAgeActionSheet> CheckAgeActionSheet::showToView(const std::shared_ptr<ui::View>& view,
                                                                      Result result) {
    auto sheet = foundation::Object::create<CheckAgeActionSheet>();
    sheet->result_ = std::move(result);
    // With a null view, the sheet is returned unattached but already unhidden.
    if (view) view->addSubview(sheet);
    sheet->setHidden(false);
    return sheet;
}

// Covers the whole screen with a clear background and stays hidden until showToView.
CheckAgeActionSheet::CheckAgeActionSheet() : ui::View(ui::Screen::main().bounds()) {
    setBackgroundColor(ui::Color::clear());
    setHidden(true);
}

void CheckAgeActionSheet::didCreate() {
    ui::View::didCreate();
    setAccessibilityIdentifier("checkAgeActionSheet");
    const ui::Size screen = ui::Screen::main().size();
    const double tableHeight = screen.height / 2;

    // The table is half the screen high, its top kTableRise above the middle. On a screen 800 high
    // it is 400 high with its top at 400 minus kTableRise.
    tableView_ = ui::TableView::make(ui::Rect{0, screen.height / 2 - kTableRise, screen.width, tableHeight});
    tableView_->setAccessibilityIdentifier("checkAgeTable");
    tableView_->setBackgroundColor(ui::Color::white());
    tableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    tableView_->setScrollEnabled(false);
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setShowsHorizontalScrollIndicator(false);
    // Registers the QVSettingCell layout, so dequeuing with its identifier can hand out that cell.
    tableView_->registerLayout(QVSettingCell::kLayoutName, QVSettingCell::reuseIdentifier());

    auto header = ui::Label::make(ui::Rect{0, 0, screen.width, kHeaderHeight});
    header->setText(kHeaderText);
    header->setTextAlignment(ui::TextAlignment::Center);
    header->setFont(ui::Font::systemFont(kHeaderFontSize));
    header->setTextColor(headerTextColor());
    header->addSubview(line(screen.width));
    tableView_->setTableHeaderView(header);

    checkedDate_ = startDate();
    // The picker gets whatever height the table has left after the header and two rows.
    picker_ = ui::DatePicker::make(ui::Rect{0, 0, screen.width, tableHeight - kHeaderHeight - 2 * kRowHeight});
    picker_->setAccessibilityIdentifier("birthDatePicker");
    picker_->setDatePickerMode(ui::DatePicker::Mode::Date);
    picker_->setBackgroundColor(ui::Color::white());
    // The picker offers no date after now.
    picker_->setMaximumDate(shell::DateExtensions::now());
    picker_->setDate(checkedDate_);
    // A weak capture: the picker's target does not keep the sheet alive.
    std::weak_ptr<CheckAgeActionSheet> weak = weakSelf<CheckAgeActionSheet>();
    picker_->addTarget(
        [weak](ui::Control&) {
            if (auto sheet = weak.lock()) sheet->pickerChanged();
        },
        ui::ControlEvent::ValueChanged);
    tableView_->setTableFooterView(picker_);

    tableView_->setDataSource(weakSelf<CheckAgeActionSheet>());
    tableView_->setTableDelegate(weakSelf<CheckAgeActionSheet>());
    addSubview(tableView_);
}

void CheckAgeActionSheet::pickerChanged() {
    // The date is stored before the reload, so the rebuilt rows read the new date.
    checkedDate_ = picker_->date();
    tableView_->reloadData();
}

std::shared_ptr<ui::TableViewCell> CheckAgeActionSheet::cellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<QVSettingCell>(table.dequeueReusableCell(QVSettingCell::reuseIdentifier(), path));
    // A cell that is not a QVSettingCell comes back plain and empty, and nothing is reported.
    if (!cell) return ui::TableViewCell::make();
    cell->contentView()->setBackgroundColor(ui::Color::white());
    cell->setAccessoryType(ui::TableViewCell::AccessoryType::None);
    if (!cell->contentView()->viewWithTag(kRowLineTag)) {
        auto rowLine = line(ui::Screen::main().size().width);
        rowLine->setTag(kRowLineTag);
        cell->contentView()->addSubview(rowLine);
    }
    auto title = cell->titleLabel();
    auto detail = cell->subLabel();
    // Either label may be absent; each one present is made black.
    for (const auto& label : {title, detail}) {
        if (label) label->setTextColor(ui::Color::black());
    }
    if (path.row == 0) {
        // Only row 0 refreshes the age and birth strings.
        ageText_ = foundation::Format::format(kAgeFormat, ageOfDate(checkedDate_));
        birth_ = dateFormat().format(checkedDate_);
        if (title) title->setText(kAgeTitle);
        if (detail) detail->setText(ageText_);
    } else {
        // Any other row refreshes the sign text.
        constellationText_ = constellationOfDate(checkedDate_);
        if (title) title->setText(kConstellationTitle);
        if (detail) detail->setText(constellationText_);
    }
    // Reports after every cell, with the strings as the rows built so far have left them.
    report();
    return cell;
}

void CheckAgeActionSheet::report() {
    // Without a block, building rows reports nothing.
    if (!result_) return;
    // Copied first: the block may replace itself.
    const Result result = result_;
    result(ageText_, constellationText_, birth_);
}

}  // namespace profile
