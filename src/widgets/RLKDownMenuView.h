#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/TableView.h"
#include "ui/View.h"
#include "widgets/TitleListSource.h"

namespace widgets {

// The list menu: one full-screen overlay for the whole process that shows a short list of
// titles at a frame the caller chooses (in window coordinates), on the key window. A tap on a
// row reports its index and title to the block and closes the menu; a tap outside the list
// closes it without a report. The overlay drops its block whenever it closes, so it never keeps
// a closed caller alive; every show sets a block again, and showing while shown replaces the
// frame, the titles and the block (only the last caller hears). A row's block may itself show
// the menu again: the menu then stays, with the new titles and block, instead of closing after
// the report. Main thread only.
class RLKDownMenuView : public ui::View {
    QV_VIEW_CLASS(RLKDownMenuView, View)
public:
    static constexpr double kRowHeight = 25;
    static constexpr const char* kCellIdentifier = "cellId";

    using ClickBlock = std::function<void(long index, const std::string& title)>;

    // The one overlay, made on first use with the screen's bounds.
    static const std::shared_ptr<RLKDownMenuView>& sharedInstance();
    // Shows the titles at `frame` on the key window and answers the overlay.
    static std::shared_ptr<RLKDownMenuView> showMenuWithFrame(const ui::Rect& frame, std::vector<std::string> titles,
                                                              ClickBlock clickBlock);
    static void hiddenMenu();

    explicit RLKDownMenuView(const ui::Rect& frame = {});

    const std::shared_ptr<ui::TableView>& tableView();
    const std::vector<std::string>& datas() const { return source_->titles(); }
    const ClickBlock& clickBlock() const { return clickBlock_; }
    // Leaves the window and drops the block.
    void disappear();

protected:
    void didCreate() override;

private:
    void rowTapped(long row);

    std::shared_ptr<TitleListSource> source_;
    std::shared_ptr<ui::TableView> tableView_;
    ClickBlock clickBlock_;
    // Counts shows, so a row's report can tell whether its block showed the menu again.
    uint64_t showCount_ = 0;
};

}  // namespace widgets
