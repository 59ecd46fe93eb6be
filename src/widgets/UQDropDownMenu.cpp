/*
 * Builds the bar's column layers once from the data source, then drives the drop-down lists. A tap
 * on the bar picks a column by its x, resets the other columns, and opens that column's grid or
 * pair of tables, or closes them when the open column is tapped again. Two private adapters hold
 * the menu weakly and forward table and grid queries and taps into it; the menu answers by asking
 * the data source with the current column and left row. Every open or close goes through runChain.
 * A choice retitles the column through applyChoice, closes the list and tells the delegate.
 */
#include "widgets/UQDropDownMenu.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "shell/ColorHex.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/ImageView.h"
#include "ui/KeyframeAnimation.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextMeasurer.h"
#include "ui/Transaction.h"
#include "ui/ViewAnimation.h"
#include "widgets/StringSize.h"
#include "widgets/UQCollectionViewCell.h"

namespace widgets {

namespace {

constexpr double kPi = std::numbers::pi;
// Returned for each grouped table section's header and footer, so the tables leave almost no gap
// above or below their rows.
constexpr double kHeaderFooterHeight = 0.1;
constexpr double kBottomLineHeight = 0.5;
constexpr double kSeparatorWidth = 1;
constexpr double kRightRowTextX = 20;
constexpr double kLeftAlignedTextX = 18;
// The 38-pt row's middle inside a fresh 44-pt cell.
constexpr double kRowMiddleShift = 3;
constexpr double kCheckRightMargin = 20;
constexpr double kCheckGap = 10;

ui::Color themeRed() { return ui::Color::rgb(234 / 255.0, 67 / 255.0, 53 / 255.0); }
ui::Color separatorGray() { return ui::Color::white(220 / 255.0); }
ui::Color openGridColumnGray() { return ui::Color::white(238 / 255.0); }
ui::Color lightRowGround() { return shell::ColorHex::hexStringToColor("f7f7f7"); }
ui::Font rowFont() { return ui::Font::systemFont(UQDropDownMenu::kFontSize); }

// Either coordinate above zero turns a switch on: (0, 1) is on; (0, 0) and (-5, 0) are off.
bool switchIsOn(ui::Point p) { return p.x > 0 || p.y > 0; }

std::shared_ptr<ui::ImageView> checkImageView() {
    return ui::ImageView::make(ui::Image::named(UQDropDownMenu::kCheckImageName));
}

// The row count is capped at kMaxVisibleRows: 3 rows give 114, and 8 rows give 5 x 38 = 190.
double openTableHeight(long rows) {
    return UQDropDownMenu::kRowHeight * static_cast<double>(std::min(rows, UQDropDownMenu::kMaxVisibleRows));
}

// Two items fill each row, rounding up: 5 items give 3 rows = 114. Above 10 items the height stays
// at 190.
double openGridHeight(long items) {
    if (items > UQDropDownMenu::kMaxGridItemsByRows) return UQDropDownMenu::kGridMaxHeight;
    return UQDropDownMenu::kGridItemHeight * static_cast<double>((items + 1) / 2);
}

void setHeight(ui::View& view, double height) {
    ui::Rect f = view.frame();
    f.size.height = height;
    view.setFrame(f);
}

}  // namespace

// --- list adapters -------------------------------------------------------------------------

class UQDropDownMenu::TableSource : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // Holds the menu weakly because the menu owns this adapter; once the menu is gone, the tables
    // get zero rows and null cells.
    explicit TableSource(std::weak_ptr<UQDropDownMenu> menu) : menu_(std::move(menu)) {}

    long numberOfRowsInSection(ui::TableView& table, long) override {
        auto menu = menu_.lock();
        return menu ? menu->rowsInTable(table) : 0;
    }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& path) override {
        auto menu = menu_.lock();
        return menu ? menu->cellForTableRow(table, path.row) : nullptr;
    }
    // Both heights are near zero, so the grouped style adds no visible gap around the rows.
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override { return kHeaderFooterHeight; }
    std::optional<double> heightForFooterInSection(ui::TableView&, long) override { return kHeaderFooterHeight; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
        if (auto menu = menu_.lock()) menu->didSelectTableRow(table, path);
    }

private:
    std::weak_ptr<UQDropDownMenu> menu_;
};

class UQDropDownMenu::GridSource : public ui::CollectionViewDataSource,
                                   public ui::CollectionViewDelegateFlowLayout {
public:
    // Holds the menu weakly for the same reason as TableSource; without a menu the grid gets no
    // items.
    explicit GridSource(std::weak_ptr<UQDropDownMenu> menu) : menu_(std::move(menu)) {}

    long numberOfItemsInSection(ui::CollectionView&, long) override {
        auto menu = menu_.lock();
        return menu ? menu->itemsInGrid() : 0;
    }
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& grid,
                                                                   const ui::IndexPath& path) override {
        auto menu = menu_.lock();
        return menu ? menu->cellForGridItem(grid, path) : nullptr;
    }
    std::optional<ui::Size> sizeForItemAtIndexPath(ui::CollectionView& grid, ui::CollectionViewLayout&,
                                                   const ui::IndexPath&) override {
        // Two items fit a row with one point between them: a 321-wide grid gives items (321 - 1) /
        // 2 = 160 wide.
        return ui::Size{(grid.bounds().width() - 1) / 2, kGridItemHeight};
    }
    void didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& path) override {
        if (auto menu = menu_.lock()) menu->didSelectGridItem(path.item());
    }

private:
    std::weak_ptr<UQDropDownMenu> menu_;
};

// --- creation ------------------------------------------------------------------------------

UQDropDownMenu::UQDropDownMenu(ui::Point origin, double height)
    : ui::View({origin.x, origin.y, ui::Screen::main().bounds().width(), height}), origin_(origin) {
    const ui::Rect screen = ui::Screen::main().bounds();
    const double width = screen.width();
    const double bottom = origin.y + height;
    setBackgroundColor(ui::Color::white());
    // The lists are sized explicitly by the animation steps, so they must not follow the bar's
    // resizing.
    setAutoresizesSubviews(false);

    // Tables start zero-sized at the bar's bottom, with the right one off at the screen's right
    // edge; animateTableViews gives them their widths and heights when they open.
    auto makeTable = [&](double x) {
        auto table = ui::TableView::make({x, bottom, 0, 0}, ui::TableView::Style::Grouped);
        table->setRowHeight(kRowHeight);
        table->setSeparatorColor(separatorGray());
        table->setAutoresizesSubviews(false);
        return table;
    };
    leftTableView_ = makeTable(origin.x);
    rightTableView_ = makeTable(width);

    // The grid's gray background shows through the gaps between the white items as separator
    // lines.
    auto flow = ui::CollectionViewFlowLayout::make();
    flow->setMinimumInteritemSpacing(0);
    flow->setMinimumLineSpacing(0.5);
    flow->setSectionInset({0, 0, 1, 0.5});
    collectionView_ = ui::CollectionView::make({origin.x, bottom, width, 0}, flow);
    collectionView_->registerClass<UQCollectionViewCell>(kGridCellIdentifier);
    collectionView_->setBackgroundColor(separatorGray());
    collectionView_->setAutoresizesSubviews(false);

    // The dimming view starts clear and spans from the bar's top to the screen's height. It is
    // added to the superview only while a list is open.
    backGroundView_ = ui::View::make({origin.x, origin.y, width, screen.height()});
    backGroundView_->setBackgroundColor(ui::Color::clear());
    backGroundView_->setOpaque(false);

    // A half-point line along the bar's bottom; buildColumns gives it separatorColor_.
    bottomShadow_ = ui::View::make({0, height - kBottomLineHeight, width, kBottomLineHeight});
    addSubview(bottomShadow_);
}

UQDropDownMenu::~UQDropDownMenu() = default;

// Wires the adapters and both tap handlers with weak pointers, so neither the adapters nor the
// recognizers keep the menu alive.
void UQDropDownMenu::didCreate() {
    ui::View::didCreate();
    auto weak = weakSelf<UQDropDownMenu>();
    tableSource_ = std::make_shared<TableSource>(weak);
    gridSource_ = std::make_shared<GridSource>(weak);
    for (const auto& table : {leftTableView_, rightTableView_}) {
        table->setDataSource(tableSource_);
        table->setTableDelegate(tableSource_);
    }
    collectionView_->setDataSource(gridSource_);
    collectionView_->setCollectionDelegate(gridSource_);

    backGroundView_->addGestureRecognizer(ui::TapGestureRecognizer::make([weak](ui::GestureRecognizer&) {
        if (auto menu = weak.lock()) menu->backgroundTapped();
    }));
    addGestureRecognizer(ui::TapGestureRecognizer::make(weakly(&UQDropDownMenu::menuTapped)));
}

// Only the first live source builds the columns. A source that has already expired leaves built_
// false, so a later call can still build.
void UQDropDownMenu::setDataSource(std::weak_ptr<UQDropDownMenuDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    if (built_) return;
    auto source = dataSource_.lock();
    if (!source) return;
    built_ = true;
    buildColumns(*source);
}

void UQDropDownMenu::buildColumns(UQDropDownMenuDataSource& source) {
    // A negative count becomes zero, which builds no columns.
    numOfMenu_ = std::max(0L, source.numberOfColumnsInMenu(*this));
    // columnWidth divides by numOfMenu_, so the count must be stored first. Example: a 375-wide
    // bar with 3 columns gives 125.
    const double columnW = columnWidth();
    const double barH = bounds().height();
    const ui::Font titleFont = rowFont();
    for (long i = 0; i < numOfMenu_; ++i) {
        const double columnX = columnW * static_cast<double>(i);

        auto background = ui::Layer::make();
        // The background is one point shorter than the bar and centred in it, so it leaves half a
        // point at the bottom and does not cover the bottom line.
        background->setBounds({0, 0, columnW, barH - 1});
        background->setPosition({columnX + columnW / 2, barH / 2});
        background->setBackgroundColor(ui::Color::white());
        layer()->addSublayer(background);

        auto title = ui::TextLayer::make();
        title->setString(source.titleForColumn(*this, i));
        title->setFontName(titleFont.name());
        title->setFontSize(kFontSize);
        title->setAlignmentMode("center");
        title->setForegroundColor(themeRed());
        title->setContentsScale(ui::Screen::main().scale());
        const ui::Size size = titleSize(title->string());
        title->setBounds({0, 0, size.width, size.height});
        // Each title is centred 40 points from its column's left edge, not at the column's middle.
        // In column 1 of 125-wide columns, that is x = 165.
        title->setPosition({columnX + kTitleCenterX, barH / 2});
        layer()->addSublayer(title);

        // An 8 x 5 triangle pointing down; animateIndicator turns it half a turn while its column
        // is open.
        auto indicator = ui::ShapeLayer::make();
        ui::Path triangle;
        triangle.moveTo({0, 0});
        triangle.lineTo({8, 0});
        triangle.lineTo({4, 5});
        triangle.closeSubpath();
        indicator->setPath(triangle);
        indicator->setLineWidth(1);
        indicator->setFillColor(indicatorColor_);
        indicator->setBounds({0, 0, 8, 5});
        // The triangle sits 8 points right of the title's right edge. A 60-wide title in column 0
        // puts it at 40 + 30 + 8 = 78.
        indicator->setPosition({columnX + kTitleCenterX + size.width / 2 + kIndicatorGap, barH / 2});
        layer()->addSublayer(indicator);

        // Separators go only between columns, so n columns get n - 1 separators.
        if (i + 1 < numOfMenu_) {
            auto separator = ui::Layer::make();
            separator->setBounds({0, 0, kSeparatorWidth, barH});
            separator->setPosition({columnW * static_cast<double>(i + 1), barH / 2});
            separator->setBackgroundColor(separatorColor_);
            layer()->addSublayer(separator);
        }
        // The three vectors are indexed by column number and each holds numOfMenu_ entries.
        bgLayers_.push_back(std::move(background));
        titles_.push_back(std::move(title));
        indicators_.push_back(std::move(indicator));
    }
    bottomShadow_->setBackgroundColor(separatorColor_);
}

// Both points are read by cellForTableRow, so the reloads apply them to the rows already shown.
void UQDropDownMenu::setUpTitleOrgin(ui::Point titleOrgin, ui::Point rightIconOrgin) {
    titleOrgin_ = titleOrgin;
    rightIconOrgin_ = rightIconOrgin;
    leftTableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    leftTableView_->reloadData();
    rightTableView_->reloadData();
}

std::string UQDropDownMenu::titleForRowAtIndexPath(const UQIndexPath& path) {
    auto source = dataSource();
    return source ? source->titleForRowAtIndexPath(*this, path) : std::string();
}

// --- geometry and data-source shortcuts ----------------------------------------------------

ui::Size UQDropDownMenu::titleSize(const std::string& text) const {
    // The text is measured within a 280-point width, then capped to the column width minus 25.
    // With 125-wide columns, a 150-wide title becomes 100.
    ui::Size size = StringSize::textSizeWithFont(text, rowFont(), {kTitleMeasureWidth, 0});
    size.width = std::min(size.width, columnWidth() - kTitleWidthInset);
    return size;
}

double UQDropDownMenu::columnWidth() const {
    // With no columns, the whole width is returned instead of dividing by zero.
    return numOfMenu_ > 0 ? bounds().width() / static_cast<double>(numOfMenu_) : bounds().width();
}

// This is the frame's bottom in the superview's coordinates, where the lists are placed.
double UQDropDownMenu::barBottom() const { return frame().maxY(); }

bool UQDropDownMenu::columnIsGrid(long column) {
    auto source = dataSource();
    return source && source->displayByCollectionViewInColumn(*this, column);
}

bool UQDropDownMenu::columnHasRightTable(long column) {
    auto source = dataSource();
    return source && source->haveRightTableViewInColumn(*this, column);
}

double UQDropDownMenu::leftRatio(long column) {
    auto source = dataSource();
    // Without a data source, the left table takes the whole width and the right table gets none.
    return source ? source->widthRatioOfLeftColumn(*this, column) : 1;
}

void UQDropDownMenu::setColumnBackground(long column, const ui::Color& color) {
    // Out-of-range columns are ignored.
    if (column >= 0 && column < static_cast<long>(bgLayers_.size())) bgLayers_[column]->setBackgroundColor(color);
}

// --- animation steps -----------------------------------------------------------------------

void UQDropDownMenu::animateIndicator(long column, bool forward) {
    // Forward turns the triangle from 0 to pi, so it points up while the list is open; backward
    // turns it from pi back to 0.
    if (column < 0 || column >= static_cast<long>(indicators_.size())) return;
    auto& indicator = indicators_[column];
    const auto curve = ui::TimingFunction::controlPoints(0.4, 0.0, 0.2, 1.0);
    ui::Transaction::begin();
    ui::Transaction::setAnimationDuration(kIndicatorDuration);
    ui::Transaction::setAnimationTimingFunction(curve);
    auto turn = ui::KeyframeAnimation::make("transform.rotation");
    turn->setValues(forward ? std::vector<ui::AnimationValue>{0.0, kPi} : std::vector<ui::AnimationValue>{kPi, 0.0});
    turn->setDuration(kIndicatorDuration);
    turn->setTimingFunction(curve);
    indicator->addAnimation(turn, "transform.rotation");
    // The turn's end is the model value too, so the triangle stays turned; the key-frame
    // animation above is the only movement.
    ui::Transaction::setDisableActions(true);
    indicator->setTransform(ui::Transform3D::makeRotation(forward ? kPi : 0, 0, 0, 1));
    ui::Transaction::commit();
}

// Only refits the title's bounds to its current text. applyChoice sets the new string before
// running the chain, so this resize fits the chosen text.
void UQDropDownMenu::animateTitle(long column) {
    if (column < 0 || column >= static_cast<long>(titles_.size())) return;
    auto& title = titles_[column];
    const ui::Size size = titleSize(title->string());
    title->setBounds({0, 0, size.width, size.height});
}

void UQDropDownMenu::animateBackGroundView(bool show) {
    std::weak_ptr<ui::View> dimming = backGroundView_;
    if (show) {
        // The bump makes any pending closing completion see a newer opening and leave the view in
        // place.
        ++dimmingOpenings_;
        if (auto parent = superview()) {
            parent->addSubview(backGroundView_);
            // The bar is brought back above the dimming view, so it stays visible and keeps
            // receiving taps.
            parent->bringSubviewToFront(this);
        }
        ui::ViewAnimation::animate(kListDuration, [&] {
            backGroundView_->setBackgroundColor(ui::Color::black().withAlpha(kDimmedAlpha));
        });
        return;
    }
    // Example: close (count 3), then reopen (count 4) before 0.2 s pass. The old completion sees 4
    // != 3 and does not remove the view.
    const unsigned opening = dimmingOpenings_;
    auto weak = weakSelf<UQDropDownMenu>();
    ui::ViewAnimation::animate(
        kListDuration, [&] { backGroundView_->setBackgroundColor(ui::Color::black().withAlpha(0)); },
        [weak, opening](bool) {
            auto menu = weak.lock();
            if (menu && menu->dimmingOpenings_ == opening) menu->backGroundView_->removeFromSuperview();
        });
}

long UQDropDownMenu::rowCountForOpening(ui::TableView& table) {
    // A table that was never loaded asks its data source now, as a table answering its row
    // count for the first time does; afterwards the count of its last reload stands.
    if (table.numberOfSections() == 0) table.reloadData();
    return table.numberOfRowsInSection(0);
}

// Both tables open to the taller of their two heights. A left table with 8 rows (190) and a right
// table with 2 rows (76) both grow to 190.
void UQDropDownMenu::animateTableViews(bool show) {
    auto& left = *leftTableView_;
    auto& right = *rightTableView_;
    if (show) {
        ++tableOpenings_;
        const double ratio = leftRatio(currentSelectedMenudIndex_);
        const double width = bounds().width();
        auto parent = superview();
        // Each table is added at zero height before its rows are counted; the right table starts
        // where the left one ends.
        left.setFrame({origin_.x, barBottom(), width * ratio, 0});
        if (parent) parent->addSubview(leftTableView_);
        const double leftHeight = openTableHeight(rowCountForOpening(left));
        right.setFrame({origin_.x + left.frame().width(), barBottom(), width * (1 - ratio), 0});
        if (parent) parent->addSubview(rightTableView_);
        const double rightHeight = openTableHeight(rowCountForOpening(right));
        const double height = std::max(leftHeight, rightHeight);
        ui::ViewAnimation::animate(kListDuration, [&] {
            setHeight(left, height);
            setHeight(right, height);
        });
        return;
    }
    // As with the dimming view, the tables are removed only if neither was reopened during the 0.2
    // s close.
    const unsigned opening = tableOpenings_;
    auto weak = weakSelf<UQDropDownMenu>();
    ui::ViewAnimation::animate(
        kListDuration,
        [&] {
            setHeight(left, 0);
            setHeight(right, 0);
        },
        [weak, opening](bool) {
            auto menu = weak.lock();
            if (!menu || menu->tableOpenings_ != opening) return;
            menu->leftTableView_->removeFromSuperview();
            menu->rightTableView_->removeFromSuperview();
        });
}

void UQDropDownMenu::animateCollectionView(bool show) {
    auto& grid = *collectionView_;
    if (show) {
        ++gridOpenings_;
        grid.setFrame({origin_.x, barBottom(), bounds().width(), 0});
        if (auto parent = superview()) parent->addSubview(collectionView_);
        // menuTapped reloads the grid before this, so the count is for the column just chosen.
        const double height = openGridHeight(grid.numberOfItemsInSection(0));
        ui::ViewAnimation::animate(kListDuration, [&] { setHeight(grid, height); });
        return;
    }
    const unsigned opening = gridOpenings_;
    auto weak = weakSelf<UQDropDownMenu>();
    ui::ViewAnimation::animate(
        kListDuration, [&] { setHeight(grid, 0); },
        [weak, opening](bool) {
            auto menu = weak.lock();
            if (menu && menu->gridOpenings_ == opening) menu->collectionView_->removeFromSuperview();
        });
}

// The steps run in order in one turn. The completion runs right away, before any animation ends,
// so the caller's flags change immediately.
void UQDropDownMenu::runChain(long column, Lists lists, bool forward, const std::function<void()>& completion) {
    animateIndicator(column, forward);
    animateTitle(column);
    animateBackGroundView(forward);
    if (lists == Lists::Grid) {
        animateCollectionView(forward);
    } else {
        animateTableViews(forward);
    }
    if (completion) completion();
}

// --- taps ----------------------------------------------------------------------------------

void UQDropDownMenu::menuTapped(ui::GestureRecognizer& recognizer) {
    // A bar without columns ignores taps.
    if (numOfMenu_ <= 0) return;
    const double x = recognizer.locationInView(this).x;
    // Example: 375 wide with 3 columns, x = 200 gives column 1. An x at or past the right edge is
    // clamped to the last column.
    const long k = std::clamp(static_cast<long>(std::floor(x / columnWidth())), 0L, numOfMenu_ - 1);
    // Every other column's triangle is set pointing down and its background white, whatever its
    // state was.
    for (long j = 0; j < numOfMenu_; ++j) {
        if (j == k) continue;
        animateIndicator(j, false);
        animateTitle(j);
        setColumnBackground(j, ui::Color::white());
    }
    // A tap closes only when it hits the column that is open now; a tap on another column switches
    // to it.
    const bool closing = k == currentSelectedMenudIndex_ && show_;
    if (columnIsGrid(k)) {
        if (closing) {
            // The completion may capture by reference because runChain calls it before returning.
            runChain(k, Lists::Grid, false, [&] {
                currentSelectedMenudIndex_ = k;
                show_ = false;
            });
            setColumnBackground(k, ui::Color::white());
            return;
        }
        currentSelectedMenudIndex_ = k;
        // The grid is reloaded first, so animateCollectionView counts the new column's items.
        collectionView_->reloadData();
        // Closes the tables, in case another column had them open.
        animateTableViews(false);
        runChain(k, Lists::Grid, true, [&] { show_ = true; });
        // An open grid column shows a gray background; a tables column stays white.
        setColumnBackground(k, openGridColumnGray());
        return;
    }
    if (closing) {
        runChain(k, Lists::Tables, false, [&] {
            currentSelectedMenudIndex_ = k;
            show_ = false;
        });
        setColumnBackground(k, ui::Color::white());
        return;
    }
    // Resetting this lets the left table mark the stored row by hand again in the new opening.
    hadSelected_ = false;
    currentSelectedMenudIndex_ = k;
    if (auto source = dataSource()) {
        // The data source may report the column's current left row; without one, the previous row
        // stays.
        if (auto row = source->currentLeftSelectedRow(*this, k)) leftSelectedRow_ = *row;
    }
    // The right table is reloaded after leftSelectedRow_ is updated, so it lists the right group.
    if (columnHasRightTable(k)) rightTableView_->reloadData();
    leftTableView_->reloadData();
    const double ratio = leftRatio(k);
    const double width = bounds().width();
    leftTableView_->setFrame({leftTableView_->frame().origin.x, barBottom(), width * ratio, 0});
    rightTableView_->setFrame({origin_.x + leftTableView_->frame().width(), barBottom(), width * (1 - ratio), 0});
    // Closes the grid, in case another column had it open.
    animateCollectionView(false);
    runChain(k, Lists::Tables, true, [&] { show_ = true; });
    setColumnBackground(k, ui::Color::white());
}

// Does nothing before any column was opened. Otherwise it closes the current column with the list
// kind that column uses.
void UQDropDownMenu::backgroundTapped() {
    const long column = currentSelectedMenudIndex_;
    if (column < 0) return;
    runChain(column, columnIsGrid(column) ? Lists::Grid : Lists::Tables, false, [&] { show_ = false; });
    setColumnBackground(column, ui::Color::white());
}

// --- tables --------------------------------------------------------------------------------

long UQDropDownMenu::rowsInTable(const ui::TableView& table) {
    auto source = dataSource();
    // Nothing is listed before a column has been opened.
    if (!source || currentSelectedMenudIndex_ < 0) return 0;
    // Side 0 is the left table and side 1 the right; the right table's count depends on
    // leftSelectedRow_.
    const long side = &table == leftTableView_.get() ? 0 : 1;
    return source->numberOfRowsInColumn(*this, currentSelectedMenudIndex_, side, leftSelectedRow_);
}

std::shared_ptr<ui::TableViewCell> UQDropDownMenu::cellForTableRow(const ui::TableView& table, long row) {
    const bool isLeft = &table == leftTableView_.get();
    const long column = currentSelectedMenudIndex_;
    // A fresh cell is built for every row rather than dequeued, so the label and check added below
    // never stack up on a reused cell.
    auto cell = ui::TableViewCell::make(ui::TableViewCell::Style::Default, kRowCellIdentifier);
    auto selectedGround = ui::View::make();
    selectedGround->setBackgroundColor(ui::Color::white());
    cell->setSelectedBackgroundView(selectedGround);
    cell->setBackgroundColor(ui::Color::white());
    cell->textLabel()->setFont(rowFont());
    // A zero separator inset runs the row separators from edge to edge.
    cell->setSeparatorInset({});

    auto label = ui::Label::make();
    label->setTag(kRowLabelTag);
    label->setTextColor(textColor_);
    label->setFont(rowFont());
    // The right table's rows are asked under the current left row, so they follow the chosen
    // group.
    label->setText(titleForRowAtIndexPath({column, isLeft ? 0 : 1, leftSelectedRow_, row}));
    const double textWidth = ui::TextMeasurer::width(label->text(), rowFont());
    // A fresh cell is the platform's default 44 pt high, not the 38-pt row.
    const double cellHeight = cell->bounds().height();
    const double cellMiddle = cell->bounds().midY();
    const double barH = bounds().height();
    const std::string columnTitle =
        column >= 0 && column < static_cast<long>(titles_.size()) ? titles_[column]->string() : std::string();

    if (!isLeft) {
        // Right rows start 20 points in, with the label as tall as the cell.
        label->setFrame({kRightRowTextX, 0, textWidth, cellHeight});
        cell->addSubview(label);
        // The check marks the row whose text equals the column's current title.
        if (label->text() == columnTitle) {
            auto check = checkImageView();
            check->setFrame({label->frame().maxX() + kCheckGap, (barH - kCheckHeight) / 2, kCheckWidth, kCheckHeight});
            cell->addSubview(check);
        }
        return cell;
    }

    const double leftWidth = bounds().width() * leftRatio(column);
    // Left rows are centred in the left table's width: a 150-wide table and a 60-wide text give x
    // = 45.
    label->setFrame({(leftWidth - textWidth) / 2, 0, textWidth, cellHeight});
    const bool leftAligned = switchIsOn(titleOrgin_);
    if (leftAligned) {
        ui::Rect f = label->frame();
        f.origin.x = kLeftAlignedTextX;
        // With the label as tall as the 44-pt cell, this gives y = 22 - 3 - 22 = -3.
        f.origin.y = cellMiddle - kRowMiddleShift - f.size.height / 2;
        label->setFrame(f);
        cell->setBackgroundColor(lightRowGround());
        cell->contentView()->setBackgroundColor(lightRowGround());
    }
    cell->addSubview(label);
    // Until a left row is tapped in this opening, the stored left row is marked by hand: a white
    // ground, plus a check when the column has no right table. After that tap, didSelectTableRow
    // marks it with the table's own selection instead.
    if (!hadSelected_ && row == leftSelectedRow_) {
        cell->setBackgroundColor(ui::Color::white());
        if (!columnHasRightTable(column)) {
            auto check = checkImageView();
            check->setFrame({label->frame().maxX() + kCheckGap, (barH - kCheckHeight) / 2, kCheckWidth, kCheckHeight});
            if (switchIsOn(rightIconOrgin_)) {
                label->setTextColor(themeRed());
                ui::Rect f = check->frame();
                // The check is right-aligned on the screen: with a 375-wide screen, x = 375 - 20 -
                // 16 = 339.
                f.origin.x = ui::Screen::main().bounds().width() - kCheckRightMargin - f.size.width;
                f.origin.y = cellMiddle - kRowMiddleShift - f.size.height / 2;
                check->setFrame(f);
            }
            cell->addSubview(check);
        }
    }
    return cell;
}

void UQDropDownMenu::didSelectTableRow(ui::TableView& table, const ui::IndexPath& path) {
    // The tap's highlight is cleared; for a two-table column, the left row's selection is set
    // again below.
    table.deselectRow(path, true);
    const bool isLeft = &table == leftTableView_.get();
    const long side = isLeft ? 0 : 1;
    // A left tap stores its row before the delegate call and the reloads, which read it.
    if (isLeft) leftSelectedRow_ = path.row;
    auto listener = delegate();
    // Without a delegate, a tap only updates the left row; the list stays open and nothing is
    // applied.
    if (!listener) return;
    // A left tap in a column with a right table keeps the list open and refreshes the right table.
    // Any other tap applies the choice and closes the list.
    const bool keepsOpen = isLeft && columnHasRightTable(currentSelectedMenudIndex_);
    // The choice is applied before the delegate is told, so the delegate sees the new title and
    // the closed state.
    if (!keepsOpen) applyChoice(Lists::Tables, {currentSelectedMenudIndex_, side, leftSelectedRow_, path.row});
    listener->didSelectRowAtIndexPath(*this, {currentSelectedMenudIndex_, side, leftSelectedRow_, path.row});
    if (!keepsOpen) return;
    // Only the first left tap of an opening reloads the left table, dropping the hand-drawn mark
    // in favour of the table's selection.
    if (!hadSelected_) {
        hadSelected_ = true;
        leftTableView_->reloadData();
        leftTableView_->selectRow(ui::IndexPath::forRow(leftSelectedRow_, 0), false,
                                  ui::TableView::ScrollPosition::None);
    }
    // Refills the right table with the newly chosen group's items.
    rightTableView_->reloadData();
}

// --- grid ----------------------------------------------------------------------------------

long UQDropDownMenu::itemsInGrid() {
    auto source = dataSource();
    if (!source || currentSelectedMenudIndex_ < 0) return 0;
    // Grid columns are asked with -1 for both the side and the left row.
    return source->numberOfRowsInColumn(*this, currentSelectedMenudIndex_, -1, -1);
}

std::shared_ptr<ui::CollectionViewCell> UQDropDownMenu::cellForGridItem(ui::CollectionView& grid,
                                                                       const ui::IndexPath& path) {
    // Cells come from the class registered in the constructor; any other class yields null.
    auto cell = std::dynamic_pointer_cast<UQCollectionViewCell>(grid.dequeueReusableCell(kGridCellIdentifier, path));
    if (!cell) return nullptr;
    // The grid sizes a cell only after this call; the accessory is placed by the item's size.
    if (auto attributes = grid.collectionViewLayout()->layoutAttributesForItemAtIndexPath(path)) {
        cell->setFrame(attributes->frame);
    }
    const long column = currentSelectedMenudIndex_;
    auto& label = *cell->textLabel();
    label.setText(titleForRowAtIndexPath({column, -1, -1, path.item()}));
    label.setFont(rowFont());
    label.setTextColor(textColor_);
    label.setBackgroundColor(ui::Color::white());
    // The check marks the item whose text equals the column's current title; the column must be in
    // range.
    const bool chosen = column >= 0 && column < static_cast<long>(titles_.size()) &&
                        label.text() == titles_[column]->string();
    if (chosen) {
        // Reused cells keep their accessory, so an item that is not chosen must have it removed.
        cell->setAccessoryView(checkImageView());
    } else {
        cell->removeAccessoryView();
    }
    return cell;
}

// Without a delegate, a grid tap changes nothing.
void UQDropDownMenu::didSelectGridItem(long item) {
    auto listener = delegate();
    if (!listener) return;
    const UQIndexPath path{currentSelectedMenudIndex_, -1, -1, item};
    applyChoice(Lists::Grid, path);
    listener->didSelectRowAtIndexPath(*this, path);
}

void UQDropDownMenu::applyChoice(Lists lists, const UQIndexPath& path) {
    const long column = path.column;
    if (column < 0 || column >= static_cast<long>(titles_.size())) return;
    auto& title = titles_[column];
    // The new text is set before runChain, so animateTitle fits the title to it.
    title->setString(titleForRowAtIndexPath(path));
    runChain(column, lists, false, [&] { show_ = false; });
    setColumnBackground(column, ui::Color::white());
    // The triangle moves to 8 points right of the resized title. A title centred at 40 and 80 wide
    // puts it at 40 + 40 + 8 = 88.
    auto& indicator = indicators_[column];
    indicator->setPosition({title->position().x + title->bounds().width() / 2 + kIndicatorGap,
                            indicator->position().y});
}

}  // namespace widgets
