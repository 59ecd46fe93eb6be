#pragma once

// CheckAgeActionSheet: the birth date sheet of the profile field editor. A screen-sized view
// with a clear background holding, over the lower half, a table: the header "滚动时间,系统自动计算
// 年龄、星座", two QVSettingCell rows ("年龄:" with "%ld岁", "星座:" with the sign) and a date
// picker (date mode, nothing later than now) as its footer.
//
// - The picker starts at the session record's birth date ("yyyy-MM-dd"); a record without one,
//   or with a text that does not read so, starts at today.
// - Every change of the picker reloads the rows. Laying out the age row computes the age (this
//   year minus the picked year plus 1, in calendar years: someone born this year is 1) and the
//   birth date text; laying out the sign row computes the sign. After each row the sheet
//   reports (age text, sign, birth date text) to its result block, so whoever holds the block
//   always has the latest values.
//
// It stays over its host until the host goes: nothing on it closes it.
//
// Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "ui/DatePicker.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/View.h"

namespace profile {

class CheckAgeActionSheet : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
    QV_VIEW_CLASS(CheckAgeActionSheet, ui::View)

public:
    using Result = std::function<void(const std::string& age, const std::string& constellation,
                                      const std::string& birth)>;

    static constexpr const char* kHeaderText = "滚动时间,系统自动计算年龄、星座";
    static constexpr const char* kAgeTitle = "年龄:";
    static constexpr const char* kAgeFormat = "%ld岁";
    static constexpr const char* kConstellationTitle = "星座:";
    static constexpr const char* kDateFormat = "yyyy-MM-dd";
    static constexpr double kHeaderHeight = 44;
    static constexpr double kRowHeight = 44;
    static constexpr double kHeaderFontSize = 13;
    // The table stands this far above the middle of the screen.
    static constexpr double kTableRise = 64;
    static ui::Color headerTextColor() { return ui::Color::rgb(149 / 255.0, 149 / 255.0, 149 / 255.0); }
    static ui::Color lineColor() { return ui::Color::rgb(206 / 255.0, 206 / 255.0, 206 / 255.0); }

    // Makes a sheet, adds it to `view`, shows it at once and keeps `result`.
    static std::shared_ptr<CheckAgeActionSheet> showToView(const std::shared_ptr<ui::View>& view, Result result);

    CheckAgeActionSheet();

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::DatePicker>& picker() const { return picker_; }
    double checkedDate() const { return checkedDate_; }
    const std::string& ageText() const { return ageText_; }
    const std::string& constellationText() const { return constellationText_; }
    const std::string& birth() const { return birth_; }

    // The sign of a day of the year (month 1-12, day 1-31); "" outside the calendar.
    static std::string constellationOf(int month, int day);
    // The sign of a date, by its month and day in the configured time zone.
    static std::string constellationOfDate(double date);
    // This year minus the date's year plus 1.
    static long ageOfDate(double date);
    // The record's birth date read as "yyyy-MM-dd", else the start of today.
    static double startDate();

    // The picker's value changed: the rows are laid out again.
    void pickerChanged();

    long numberOfRowsInSection(ui::TableView&, long) override { return 2; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }

protected:
    void didCreate() override;

private:
    void report();

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::DatePicker> picker_;
    double checkedDate_ = 0;
    std::string ageText_;
    std::string constellationText_;
    std::string birth_;
    Result result_;
};

}  // namespace profile
