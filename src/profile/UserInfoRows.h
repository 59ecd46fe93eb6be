#pragma once

// UserInfoRows: the rows both profile pages (the own profile and another user's) show, in
// three sections: the achievement head row and its three rows, the base-information head row
// and its nine rows, and the evaluation row. The titles are fixed; the values are each page's
// own (a Values table, one list per section, built from the page's record) and the cells are
// configured here, so both pages show the same cells at the same heights.
//
//     long numberOfRowsInSection(...)      { return UserInfoRows::numberOfRows(section); }
//     cellForRowAtIndexPath(table, path)   { return UserInfoRows::cellForRow(table, path, values_); }
//     heightForRowAtIndexPath(..., path)   { return UserInfoRows::heightForRow(path, values_); }
//
// A cell is a UserInfoCell dequeued under "cellId<section><row>" (so a cell keeps its layout):
// head rows layout 0 with [icon, title]; the cover row layout 2 with [address]; the tag row
// layout 3 with the tag names; the evaluation row layout 4 with the whole evaluation list
// [count, score]; every other row layout 1 with [value]. Heights: 40, the cover row 65, the
// tag row 42 with up to four tags and 74 with more; section headers 10.
//
// Main thread only (cells).

#include <cstddef>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "ui/IndexPath.h"
#include "widgets/TagRecords.h"

namespace shell {
struct UserInfo;
}  // namespace shell

namespace ui {
class TableView;
class View;
}  // namespace ui

namespace profile {

class UserInfoCell;

class UserInfoRows {
public:
    UserInfoRows() = delete;

    // One value: a text, or the tags of the tag row.
    using Value = std::variant<std::string, widgets::TagRecords::List>;
    using Section = std::vector<Value>;
    using Values = std::vector<Section>;

    static constexpr long kSections = 3;
    static constexpr long kAchievementSection = 0;
    static constexpr long kBaseSection = 1;
    static constexpr long kEvaluationSection = 2;
    // Rows of the base section.
    static constexpr long kAccountRow = 1;
    static constexpr long kCoverRow = 2;
    static constexpr long kNameRow = 3;
    static constexpr long kGenderRow = 4;
    static constexpr long kTagsRow = 5;
    static constexpr long kAreaRow = 6;
    static constexpr long kAgeRow = 7;
    static constexpr long kHobbyRow = 8;
    static constexpr long kSignatureRow = 9;

    static constexpr double kRowHeight = 40;
    static constexpr double kCoverRowHeight = 65;
    static constexpr double kSectionHeaderHeight = 10;
    static constexpr const char* kCellIdFormat = "cellId%zd%zd";
    static constexpr const char* kGenderFemale = "女";
    static constexpr const char* kGenderMale = "男";
    static constexpr const char* kAgeFormat = "%@/%@";
    static constexpr const char* kNotSet = "未设置";

    // The left data of every row, by section: a head row's is [icon image name, section title],
    // every other row's [title].
    static const std::vector<std::vector<std::vector<std::string>>>& leftDatas();
    // The title of a row ("" outside the table); a head row's is its section title.
    static std::string title(const ui::IndexPath& path);
    static long numberOfRows(long section);

    // The values table of a record; the account, cover, tags and evaluation count are what
    // each page shows of its own, the other rows read the record the same on both.
    static Values valuesFor(const shell::UserInfo& record, std::string account, std::string cover,
                            widgets::TagRecords::List tags, std::string evaluationCount);

    // The tags among the values (none when the values have no tag row).
    static const widgets::TagRecords::List& tags(const Values& values);
    // A text value ("" when the row holds none or holds the tags).
    static std::string text(const Values& values, long section, long row);

    static std::shared_ptr<UserInfoCell> cellForRow(ui::TableView& table, const ui::IndexPath& path,
                                                    const Values& values);
    static double heightForRow(const ui::IndexPath& path, const Values& values);
    // The light strip above each section.
    static std::shared_ptr<ui::View> sectionHeaderView();
};

}  // namespace profile
