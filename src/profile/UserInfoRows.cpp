/*
 * Maps the profile table's index paths to titles, values, cells and heights. valuesFor turns a
 * user record into per-section value lists whose entries follow the order of leftDatas' titles, so
 * a value sits at the same section and row as its title. cellForRow combines a title entry with
 * the matching values and picks one of the cell's five layouts from the position. heightForRow
 * uses the same position tests as cellForRow, so a row's height matches the layout it gets.
 */
#include "profile/UserInfoRows.h"

#include <utility>

#include "foundation/Format.h"
#include "models/shell/UserInfo.h"
#include "profile/UserInfoCell.h"
#include "ui/TableView.h"

namespace profile {

namespace {

// Row 0 of the achievement and base sections is a section heading with an icon, not a data row.
bool isHeadRow(const ui::IndexPath& path) {
    return path.row == 0 && (path.section == UserInfoRows::kAchievementSection ||
                             path.section == UserInfoRows::kBaseSection);
}

// Keeps only the text entries, in order, and skips a tag list.
std::vector<std::string> texts(const UserInfoRows::Section& section) {
    std::vector<std::string> out;
    for (const auto& value : section) {
        if (const auto* text = std::get_if<std::string>(&value)) out.push_back(*text);
    }
    return out;
}

}  // namespace

UserInfoRows::Values UserInfoRows::valuesFor(const shell::UserInfo& record, std::string account, std::string cover,
                                             widgets::TagRecords::List tags, std::string evaluationCount) {
    // Missing fields become empty texts.
    const auto text = [](const std::optional<std::string>& value) { return value.value_or(""); };
    // Needs both age and constellation; if either is missing, the row shows kNotSet.
    const std::string ageAndSign = record.age && record.constellation
                                       ? foundation::Format::format(kAgeFormat, *record.age, *record.constellation)
                                       : std::string(kNotSet);
    // Section sizes match the titles: 4, 10 and 1 entries. Index 0 of the first two sections is an
    // empty placeholder for the heading row. The evaluation section carries two values (count,
    // then score), which the single evaluation row reads together.
    return {
        Section{std::string(), std::string(), std::string(), std::string()},
        Section{std::string(), std::move(account), std::move(cover), text(record.name),
                std::string(record.gender == 0 ? kGenderFemale : kGenderMale), std::move(tags),
                text(record.cityName), ageAndSign, text(record.hobby), text(record.sigLine)},
        Section{std::move(evaluationCount), foundation::Format::format("%f", record.evaluateValue)},
    };
}

// Each row's entry is its left data. Heading rows carry an icon name before the title, so the
// title is always the last entry.
const std::vector<std::vector<std::vector<std::string>>>& UserInfoRows::leftDatas() {
    static const std::vector<std::vector<std::vector<std::string>>> titles = {
        {{"achievement", "成就"}, {"等级"}, {"财富"}, {"荣誉"}},
        {{"basicInformation", "基本资料"},
         {"账号"},
         {"直播封面"},
         {"昵称"},
         {"性别"},
         {"标签"},
         {"地区"},
         {"年龄/星座"},
         {"爱好"},
         {"签名"}},
        {{"直播评价"}},
    };
    return titles;
}

std::string UserInfoRows::title(const ui::IndexPath& path) {
    const auto& sections = leftDatas();
    // Out-of-range paths return an empty title.
    if (path.section < 0 || path.row < 0 || path.section >= static_cast<long>(sections.size())) return "";
    const auto& rows = sections[static_cast<std::size_t>(path.section)];
    if (path.row >= static_cast<long>(rows.size())) return "";
    // Uses the last entry, so a heading row gives "成就" and not its icon name.
    return rows[static_cast<std::size_t>(path.row)].back();
}

long UserInfoRows::numberOfRows(long section) {
    const auto& sections = leftDatas();
    // Sections 0 to 2 have 4, 10 and 1 rows; any other section has none.
    if (section < 0 || section >= static_cast<long>(sections.size())) return 0;
    return static_cast<long>(sections[static_cast<std::size_t>(section)].size());
}

const widgets::TagRecords::List& UserInfoRows::tags(const Values& values) {
    // A static empty list is returned when the base section, the tags row, or a list at that row
    // is missing, so the reference is always valid.
    static const widgets::TagRecords::List none;
    if (values.size() <= static_cast<std::size_t>(kBaseSection)) return none;
    const auto& base = values[kBaseSection];
    if (base.size() <= static_cast<std::size_t>(kTagsRow)) return none;
    const auto* list = std::get_if<widgets::TagRecords::List>(&base[kTagsRow]);
    return list ? *list : none;
}

std::string UserInfoRows::text(const Values& values, long section, long row) {
    // An empty text is returned for any out-of-range path and for an entry that holds a tag list
    // instead of text.
    if (section < 0 || row < 0 || values.size() <= static_cast<std::size_t>(section)) return "";
    const auto& list = values[static_cast<std::size_t>(section)];
    if (list.size() <= static_cast<std::size_t>(row)) return "";
    const auto* value = std::get_if<std::string>(&list[static_cast<std::size_t>(row)]);
    return value ? *value : "";
}

std::shared_ptr<UserInfoCell> UserInfoRows::cellForRow(ui::TableView& table, const ui::IndexPath& path,
                                                       const Values& values) {
    // One identifier per section and row, so cells are reused only between rows at the same
    // position.
    auto cell = UserInfoCell::cellWithTableView(table, foundation::Format::format(kCellIdFormat, path.section, path.row));
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    const auto& sections = leftDatas();
    std::vector<std::string> left;
    if (path.section >= 0 && path.section < static_cast<long>(sections.size()) && path.row >= 0 &&
        path.row < static_cast<long>(sections[static_cast<std::size_t>(path.section)].size())) {
        // Outside the titles' range the left data stays empty.
        left = sections[static_cast<std::size_t>(path.section)][static_cast<std::size_t>(path.row)];
    }
    cell->setLeftDatas(left);

    long type = UserInfoCell::kText;
    std::vector<std::string> right;
    if (isHeadRow(path)) {
        type = UserInfoCell::kHead;
    } else if (path.section == kEvaluationSection) {
        type = UserInfoCell::kEvaluation;
        // Passes both evaluation values, count then score, into the one row.
        if (values.size() > static_cast<std::size_t>(kEvaluationSection)) right = texts(values[kEvaluationSection]);
    } else if (path.section == kBaseSection && path.row == kTagsRow) {
        type = UserInfoCell::kTags;
        // A null tag record adds an empty name, so chip order still follows the tag list.
        for (const auto& tag : tags(values)) right.push_back(tag ? tag->tagName.value_or("") : "");
    } else {
        // Every row not matched above is a single text on the right, except the cover row, whose
        // value is a picture address.
        type = path.section == kBaseSection && path.row == kCoverRow ? UserInfoCell::kCover : UserInfoCell::kText;
        right.push_back(text(values, path.section, path.row));
    }
    cell->setRightDatas(std::move(right));
    cell->setCellType(type);
    return cell;
}

double UserInfoRows::heightForRow(const ui::IndexPath& path, const Values& values) {
    if (path.section == kBaseSection && path.row == kCoverRow) return kCoverRowHeight;
    // The height follows the tag count: up to four tags fit on one line and more need two, for
    // example 5 tags take the two-line height.
    if (path.section == kBaseSection && path.row == kTagsRow) return UserInfoCell::tagRowHeight(tags(values).size());
    return kRowHeight;
}

std::shared_ptr<ui::View> UserInfoRows::sectionHeaderView() {
    // A new view is made on each call, so headers are never shared between sections.
    auto header = ui::View::make();
    header->setBackgroundColor(ui::Color::rgb(246 / 255.0, 247 / 255.0, 248 / 255.0));
    return header;
}

}  // namespace profile
