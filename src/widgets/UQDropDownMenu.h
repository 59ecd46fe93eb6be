#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/CollectionView.h"
#include "ui/ShapeLayer.h"
#include "ui/TableView.h"
#include "ui/TextLayer.h"
#include "ui/View.h"
#include "widgets/UQDropDownMenuDataSource.h"
#include "widgets/UQDropDownMenuDelegate.h"
#include "widgets/UQIndexPath.h"

namespace ui {
class GestureRecognizer;
}

namespace widgets {

// A bar of columns that a list screen puts above its list. Each column shows a title and a
// small triangle; tapping a column drops a list of choices below the bar: one table, two
// side-by-side tables (groups on the left, the chosen group's items on the right) or a grid of
// two items a row, over a dimmed screen. Choosing an item retitles the column, closes the list
// and tells the delegate; tapping the dimmed area closes it unchanged. Everything shown comes
// from the data source; the menu keeps only the current column, the current left row and its
// flags.
//
// Set up in this order: make, the colours, the data source (builds the bar once, from its
// final frame), the delegate, optionally setUpTitleOrgin, then add the bar to its screen. The
// lists and the dimming view go into the bar's superview while a column is open.
//
// Animations: each step starts its animation and runs its completion at once, so a whole
// chain starts in one turn and the flags change immediately; a list or the dimming view leaves
// its superview when its closing animation ends (0.2 s later), unless it was opened again
// meanwhile. A tap during an animation acts on the flags already set.
//
// Data source and delegate are held weakly. Main thread only.
class UQDropDownMenu : public ui::View {
    QV_VIEW_CLASS(UQDropDownMenu, View)
public:
    static constexpr double kRowHeight = 38;
    static constexpr long kMaxVisibleRows = 5;
    static constexpr long kMaxGridItemsByRows = 10;
    static constexpr double kGridItemHeight = 38;
    static constexpr double kGridMaxHeight = 190;
    static constexpr double kFontSize = 14;
    static constexpr double kTitleMeasureWidth = 280;
    static constexpr double kTitleWidthInset = 25;
    static constexpr double kTitleCenterX = 40;
    static constexpr double kIndicatorGap = 8;
    static constexpr double kIndicatorDuration = 0.25;
    static constexpr double kListDuration = 0.2;
    static constexpr double kDimmedAlpha = 0.3;
    static constexpr double kCheckWidth = 16;
    static constexpr double kCheckHeight = 12;
    static constexpr const char* kCheckImageName = "ico_make";
    static constexpr const char* kGridCellIdentifier = "CollectionCell";
    static constexpr const char* kRowCellIdentifier = "DropDownMenuCell";
    static constexpr long kRowLabelTag = 1;

    // The bar at `origin`, as wide as the screen and `height` high.
    static std::shared_ptr<UQDropDownMenu> make(ui::Point origin, double height) {
        return foundation::Object::create<UQDropDownMenu>(origin, height);
    }
    UQDropDownMenu(ui::Point origin, double height);
    ~UQDropDownMenu() override;

    // --- configuration
    const ui::Color& indicatorColor() const { return indicatorColor_; }
    void setIndicatorColor(const ui::Color& color) { indicatorColor_ = color; }
    const ui::Color& textColor() const { return textColor_; }
    void setTextColor(const ui::Color& color) { textColor_ = color; }
    const ui::Color& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const ui::Color& color) { separatorColor_ = color; }
    std::shared_ptr<UQDropDownMenuDataSource> dataSource() const { return dataSource_.lock(); }
    // The first setting builds the bar's columns; a later one only changes the source the
    // lists ask (the bar keeps its columns and titles).
    void setDataSource(std::weak_ptr<UQDropDownMenuDataSource> dataSource);
    std::shared_ptr<UQDropDownMenuDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UQDropDownMenuDelegate> delegate) { delegate_ = std::move(delegate); }
    // The two row-style switches: a point is on when its x or its y is above 0. The title
    // switch gives the left table left-aligned rows on a light ground; the right-icon switch
    // gives the chosen row red text and its check at the right end. Removes the left table's
    // separators and reloads both tables.
    void setUpTitleOrgin(ui::Point titleOrgin, ui::Point rightIconOrgin);

    // --- state
    bool show() const { return show_; }
    bool hadSelected() const { return hadSelected_; }
    // -1 until a column was opened; afterwards the last opened column, kept when it closes.
    long currentSelectedMenudIndex() const { return currentSelectedMenudIndex_; }
    long numOfMenu() const { return numOfMenu_; }
    long leftSelectedRow() const { return leftSelectedRow_; }
    void setLeftSelectedRow(long row) { leftSelectedRow_ = row; }
    ui::Point origin() const { return origin_; }
    ui::Point titleOrgin() const { return titleOrgin_; }
    ui::Point rightIconOrgin() const { return rightIconOrgin_; }

    // --- parts
    const std::shared_ptr<ui::View>& backGroundView() const { return backGroundView_; }
    const std::shared_ptr<ui::View>& bottomShadow() const { return bottomShadow_; }
    const std::shared_ptr<ui::TableView>& leftTableView() const { return leftTableView_; }
    const std::shared_ptr<ui::TableView>& rightTableView() const { return rightTableView_; }
    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::vector<std::shared_ptr<ui::TextLayer>>& titles() const { return titles_; }
    const std::vector<std::shared_ptr<ui::ShapeLayer>>& indicators() const { return indicators_; }
    const std::vector<std::shared_ptr<ui::Layer>>& bgLayers() const { return bgLayers_; }

    // The data source's text for the item ("" without a data source).
    std::string titleForRowAtIndexPath(const UQIndexPath& path);

protected:
    void didCreate() override;

private:
    class TableSource;
    class GridSource;
    friend class TableSource;
    friend class GridSource;

    enum class Lists { Tables, Grid };

    void buildColumns(UQDropDownMenuDataSource& source);
    ui::Size titleSize(const std::string& text) const;
    double columnWidth() const;
    double barBottom() const;
    bool columnIsGrid(long column);
    bool columnHasRightTable(long column);
    double leftRatio(long column);
    void setColumnBackground(long column, const ui::Color& color);

    // Animation steps and chains.
    void animateIndicator(long column, bool forward);
    void animateTitle(long column);
    void animateBackGroundView(bool show);
    void animateTableViews(bool show);
    void animateCollectionView(bool show);
    void runChain(long column, Lists lists, bool forward, const std::function<void()>& completion);

    // Touches and list callbacks.
    void menuTapped(ui::GestureRecognizer& recognizer);
    void backgroundTapped();
    long rowsInTable(const ui::TableView& table);
    std::shared_ptr<ui::TableViewCell> cellForTableRow(const ui::TableView& table, long row);
    void didSelectTableRow(ui::TableView& table, const ui::IndexPath& path);
    long itemsInGrid();
    std::shared_ptr<ui::CollectionViewCell> cellForGridItem(ui::CollectionView& grid, const ui::IndexPath& path);
    void didSelectGridItem(long item);
    void applyChoice(Lists lists, const UQIndexPath& path);
    long rowCountForOpening(ui::TableView& table);

    ui::Point origin_;
    bool show_ = false;
    bool hadSelected_ = false;
    bool built_ = false;
    std::weak_ptr<UQDropDownMenuDataSource> dataSource_;
    std::weak_ptr<UQDropDownMenuDelegate> delegate_;
    ui::Color indicatorColor_ = ui::Color::black();
    ui::Color textColor_ = ui::Color::black();
    ui::Color separatorColor_ = ui::Color::black();
    long currentSelectedMenudIndex_ = -1;
    long numOfMenu_ = 0;
    long leftSelectedRow_ = 0;
    ui::Point titleOrgin_;
    ui::Point rightIconOrgin_;

    std::shared_ptr<ui::View> backGroundView_;
    std::shared_ptr<ui::View> bottomShadow_;
    std::shared_ptr<ui::TableView> leftTableView_;
    std::shared_ptr<ui::TableView> rightTableView_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::vector<std::shared_ptr<ui::TextLayer>> titles_;
    std::vector<std::shared_ptr<ui::ShapeLayer>> indicators_;
    std::vector<std::shared_ptr<ui::Layer>> bgLayers_;
    std::shared_ptr<TableSource> tableSource_;
    std::shared_ptr<GridSource> gridSource_;

    // Bumped by every opening of the dimming view, the tables and the grid: a closing
    // animation removes its view only when no opening came after it.
    unsigned dimmingOpenings_ = 0;
    unsigned tableOpenings_ = 0;
    unsigned gridOpenings_ = 0;
};

}  // namespace widgets
