#pragma once

// TableRows: taking entries out of a one-section list and its table together, by what the
// entries are rather than by a row number kept from earlier (a refresh may have replaced the
// list since): every entry that matches goes, its row deleted with the fade animation; none
// matching, nothing changes.
//
// Main thread only.

#include <cstddef>
#include <vector>

#include "ui/IndexPath.h"
#include "ui/TableView.h"

namespace profile {

class TableRows {
public:
    TableRows() = delete;

    template <class Entry, class Match>
    static void deleteWhere(ui::TableView* table, std::vector<Entry>& entries, const Match& match) {
        std::vector<ui::IndexPath> gone;
        // From the end, so the rows named are those of the list before the update.
        for (std::size_t row = entries.size(); row-- > 0;) {
            if (!match(entries[row])) continue;
            entries.erase(entries.begin() + static_cast<long>(row));
            gone.push_back(ui::IndexPath::forRow(static_cast<long>(row), 0));
        }
        if (!gone.empty() && table) table->deleteRows(gone, ui::TableView::RowAnimation::Fade);
    }
};

}  // namespace profile
