#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/TableView.h"

namespace widgets {

// Serves the title menus (the popovers' and the list menu's): one section, one row per title,
// cells dequeued under one identifier with the title in their text label (then styled by the
// owner's hook), separators running from edge to edge, and a row tap reported by its index.
// The owner keeps the source; tables hold it weakly.
class TitleListSource : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    using Styler = std::function<void(ui::TableViewCell& cell)>;
    using Selection = std::function<void(long row)>;

    TitleListSource(std::string cellIdentifier, Styler styler = {});

    const std::string& cellIdentifier() const { return cellIdentifier_; }
    const std::vector<std::string>& titles() const { return titles_; }
    void setTitles(std::vector<std::string> titles) { titles_ = std::move(titles); }
    // Hears row taps; capture the owner weakly.
    void setSelection(Selection selection) { selection_ = std::move(selection); }
    // The widest title on one line in `font` (0 without titles).
    double widestTitle(const ui::Font& font) const;

    // Reloads the table with no row selected, as a freshly shown list has none (the toolkit's
    // reload keeps a selection that still exists).
    static void reload(ui::TableView& table);

    // A popover menu's table: plain, white, rows of `rowHeight`, no scrolling or scroll
    // indicator, default cells registered under the identifier and an empty footer (no
    // separators after the last row); this source as data source and delegate.
    static std::shared_ptr<ui::TableView> makeMenuTable(const std::shared_ptr<TitleListSource>& source,
                                                        double rowHeight);

    long numberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell, const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

private:
    std::string cellIdentifier_;
    Styler styler_;
    Selection selection_;
    std::vector<std::string> titles_;
};

}  // namespace widgets
