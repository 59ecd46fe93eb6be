/*
 * Builds the title menu and the horizontal paging area, and keeps the selected title, the
 * underline, the scroll offset and the held child pages in step. initUIView creates both scroll
 * views and places the menu either in the navigation bar or in the view; buildMenu then reads the
 * titles from the data source and shows page 0. A title tap, a settled swipe and reloadData all
 * end in showPage. showPage selects the title, makes the pages within the preload distance through
 * loadPage and moves the paging area. Pages stay in pages_ by index until dropPages releases them.
 */
#include "browse/PageMenuController.h"

#include <algorithm>
#include <cmath>

#include "foundation/RunLoop.h"
#include "shell/ToolMethod.h"
#include "ui/Font.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace browse {

// Hears the paging area settle after a swipe.
class PageMenuController::PagingDelegate : public ui::ScrollViewDelegate {
public:
    // The container is held weakly, so this delegate never keeps it alive; the container owns the
    // delegate through pagingDelegate_.
    explicit PagingDelegate(std::weak_ptr<PageMenuController> owner) : owner_(std::move(owner)) {}
    void scrollViewDidEndDecelerating(ui::ScrollView&) override { settled(); }
    // A drag that ends without momentum settles here. A drag that will decelerate waits for
    // scrollViewDidEndDecelerating, so the page is not read before the area stops.
    void scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) override {
        if (!willDecelerate) settled();
    }

private:
    void settled() {
        // Once the container is gone, the report is dropped.
        if (auto owner = owner_.lock()) owner->pagingSettled();
    }
    std::weak_ptr<PageMenuController> owner_;
};

PageMenuController::PageMenuController() = default;
PageMenuController::~PageMenuController() = default;

void PageMenuController::initUIView() {
    shell::BaseViewController::initUIView();
    // The menu's first width comes from the main screen; layoutPages later sets the frames from
    // the view's bounds.
    const double width = ui::Screen::main().size().width;

    menuView_ = ui::ScrollView::make({0, 0, width, kMenuHeight});
    menuView_->setShowsHorizontalScrollIndicator(false);
    menuView_->setShowsVerticalScrollIndicator(false);
    menuView_->setAccessibilityIdentifier("pageMenu");
    underline_ = ui::View::make();
    menuView_->addSubview(underline_);

    pagingView_ = ui::ScrollView::make(view()->bounds());
    pagingView_->setPagingEnabled(true);
    pagingView_->setBounces(false);
    pagingView_->setShowsHorizontalScrollIndicator(false);
    pagingView_->setShowsVerticalScrollIndicator(false);
    pagingView_->setAccessibilityIdentifier("pageMenuPages");
    pagingDelegate_ = std::make_shared<PagingDelegate>(weakSelf<PageMenuController>());
    pagingView_->setDelegate(pagingDelegate_);
    view()->addSubview(pagingView_);

    // In the bar the menu is narrowed by kNavigationMenuInset on each side: a 375-pt screen gives
    // 375 - 120 = 255 pt.
    if (settings_.menuInNavigationBar) {
        menuView_->setFrame({0, 0, width - 2 * kNavigationMenuInset, kMenuHeight});
        navigationItem()->setTitleView(menuView_);
    } else {
        view()->addSubview(menuView_);
    }
    // buildMenu comes last because it lays out and scrolls pagingView_, so both scroll views must
    // already exist.
    buildMenu();
}

void PageMenuController::reloadData() {
    if (!isViewLoaded()) {
        loadViewIfNeeded();  // the set-up builds the menu and shows page 0 itself
        return;
    }
    // Pages are dropped before the rebuild. Without this, loadPage would find the old screens at
    // the same indexes and never ask the source for new ones.
    dropPages();
    buildMenu();
}

void PageMenuController::buildMenu() {
    for (const auto& button : titleButtons_) button->removeFromSuperview();
    titleButtons_.clear();
    titles_.clear();
    // With zero pages nothing calls showPage, so -1 stays and says no page is shown.
    currentIndex_ = -1;
    auto source = dataSource_.lock();
    // A data source that is gone, or a negative count, gives zero pages.
    const long count = source ? std::max(0L, source->numberOfPagesInMenu()) : 0;
    for (long i = 0; i < count; ++i) titles_.push_back(source->titleOfPageAtIndex(i));

    menuView_->setBackgroundColor(settings_.menuBackgroundColor);
    underline_->setBackgroundColor(settings_.underlineColor);
    double x = 0;
    for (long i = 0; i < count; ++i) {
        auto button = ui::Button::make(ui::Button::Type::Custom);
        button->setTitle(titles_[static_cast<std::size_t>(i)]);
        button->setTitleColor(settings_.titleColor);
        button->setTitleColor(settings_.selectedTitleColor, ui::ControlState::Selected);
        button->titleLabel()->setFont(ui::Font::systemFont(settings_.titleSize));
        // The tag is how titleTapped turns a tap back into a page index.
        button->setTag(i);
        button->setAccessibilityIdentifier(kTitleIdPrefix + std::to_string(i));
        // The width is measured at the larger of the two title sizes, so the title still fits when
        // selection switches its font. For example, a measured 28.3 pt gives 29 + 24 = 53 pt, and
        // the next button starts 53 pt further right.
        const double textWidth = shell::ToolMethod::getLabelWidthWithString(
            titles_[static_cast<std::size_t>(i)], std::max(settings_.titleSize, settings_.selectedTitleSize));
        const double width = std::ceil(textWidth) + 2 * kTitleMargin;
        button->setFrame({x, 0, width, kMenuHeight});
        x += width;
        button->addTarget(weakly(&PageMenuController::titleTapped),
                          ui::ControlEvent::TouchUpInside);
        menuView_->addSubview(button);
        titleButtons_.push_back(button);
    }
    menuView_->setContentSize({x, kMenuHeight});
    // The underline was added before the buttons, so it is raised above them.
    menuView_->bringSubviewToFront(underline_.get());
    underline_->setHidden(count == 0);
    // layoutPages sets the content to pageCount widths before showPage(0) scrolls within it.
    layoutPages();
    if (count > 0) showPage(0);
}

void PageMenuController::selectTitle(long index) {
    for (const auto& button : titleButtons_) {
        const bool selected = button->tag() == index;
        button->setSelected(selected);
        button->titleLabel()->setFont(
            ui::Font::systemFont(selected ? settings_.selectedTitleSize : settings_.titleSize));
        if (selected) {
            const ui::Rect f = button->frame();
            // The underline spans the selected button and sits on the menu's bottom edge.
            underline_->setFrame(
                {f.origin.x, kMenuHeight - settings_.underlineHeight, f.size.width, settings_.underlineHeight});
        }
    }
}

void PageMenuController::showPage(long index, bool animated) {
    if (index < 0 || index >= pageCount()) return;
    currentIndex_ = index;
    selectTitle(index);
    // A negative preload distance counts as zero. With distance 1 at index 0 the loop asks for -1,
    // 0 and 1, and loadPage ignores -1 and any index past the last page.
    const long d = std::max(0L, settings_.preloadDistance);
    for (long i = index - d; i <= index + d; ++i) loadPage(i);
    const double width = pagingView_->bounds().size.width;
    pagingView_->setContentOffset({width * static_cast<double>(index), 0}, animated);
}

void PageMenuController::loadPage(long index) {
    // A page already held is never requested again. A null page from the source leaves the index
    // empty, so a later showPage asks for it again.
    if (index < 0 || index >= pageCount() || pages_.count(index)) return;
    auto source = dataSource_.lock();
    auto page = source ? source->pageAtIndex(index) : nullptr;
    if (!page) return;
    // Each page sits at x = index * width inside the paging content.
    addChildViewController(page);
    const ui::Rect b = pagingView_->bounds();
    page->view()->setFrame({b.size.width * static_cast<double>(index), 0, b.size.width, b.size.height});
    pagingView_->addSubview(page->view());
    page->didMoveToParentViewController(this);
    pages_[index] = page;
}

void PageMenuController::dropPages() {
    for (auto& [index, page] : pages_) {
        // Containment is undone in the reverse of loadPage's order.
        page->willMoveToParentViewController(nullptr);
        page->view()->removeFromSuperview();
        page->removeFromParentViewController();
        // A page may be the one whose reply asked for the reload.
        foundation::RunLoop::main().deferRelease(page);
    }
    pages_.clear();
}

void PageMenuController::layoutPages() {
    // Layout can run before the set-up has made the scroll views.
    if (!pagingView_) return;
    ui::Rect area = view()->bounds();
    // A menu bar in the view pushes the pages down: a 600-pt view gives a paging area at y 44 that
    // is 556 pt tall, and the height never goes below zero.
    if (!settings_.menuInNavigationBar) {
        menuView_->setFrame({0, 0, area.size.width, kMenuHeight});
        area.origin.y += kMenuHeight;
        area.size.height = std::max(0.0, area.size.height - kMenuHeight);
    }
    pagingView_->setFrame(area);
    const double w = area.size.width;
    const double h = area.size.height;
    pagingView_->setContentSize({w * static_cast<double>(pageCount()), h});
    for (const auto& [index, page] : pages_) page->view()->setFrame({w * static_cast<double>(index), 0, w, h});
    // The offset snaps to the current page only while the user is not scrolling, so a layout pass
    // mid-swipe does not jerk the area.
    if (currentIndex_ >= 0 && !pagingView_->isDragging() && !pagingView_->isDecelerating()) {
        pagingView_->setContentOffset({w * static_cast<double>(currentIndex_), 0});
    }
}

void PageMenuController::viewDidLayoutSubviews() {
    shell::BaseViewController::viewDidLayoutSubviews();
    layoutPages();
}

void PageMenuController::titleTapped(ui::Control& sender) { showPage(sender.tag()); }

void PageMenuController::pagingSettled() {
    const double w = pagingView_->bounds().size.width;
    // A zero width would make the division below meaningless.
    if (w <= 0) return;
    // The nearest whole page wins: an offset of 760 in a 375-pt area gives 2.03, which rounds to
    // page 2.
    const long index = std::lround(pagingView_->contentOffset().x / w);
    // A swipe that springs back to the shown page makes no pages.
    if (index != currentIndex_) showPage(index);
}

std::vector<long> PageMenuController::loadedPageIndexes() const {
    std::vector<long> indexes;
    // Ascending, because pages_ is an ordered map.
    for (const auto& entry : pages_) indexes.push_back(entry.first);
    return indexes;
}

std::shared_ptr<ui::ViewController> PageMenuController::pageAt(long index) const {
    auto it = pages_.find(index);
    // Null for an index never shown, or dropped by reloadData.
    return it == pages_.end() ? nullptr : it->second;
}

}  // namespace browse
