/*
 * Runs the first-run guide as a horizontally paging collection of full-screen pictures with page
 * dots. The layout fixed at construction makes each page one screen wide; viewDidLoad registers
 * the cell class and adds the dots; each scroll updates the current dot, re-centres the dots and,
 * once past the last page, calls start, which swaps the window's root only once, guarded by
 * started_.
 */
#include "shell/NewFeatureViewController.h"

#include "foundation/Log.h"
#include "shell/AppWindow.h"
#include "shell/NewFeatureCollectionViewCell.h"
#include "shell/RootViewController.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/PageControl.h"
#include "ui/Screen.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"

namespace shell {

namespace {

// One item per screen and no gap, so page n begins at offset n × width, which scrollViewDidScroll
// relies on.
std::shared_ptr<ui::CollectionViewFlowLayout> pagingLayout() {
    auto layout = ui::CollectionViewFlowLayout::make();
    layout->setItemSize(ui::Screen::main().bounds().size);
    layout->setMinimumLineSpacing(0);
    layout->setScrollDirection(ui::CollectionViewFlowLayout::ScrollDirection::Horizontal);
    return layout;
}

}  // namespace

NewFeatureViewController::NewFeatureViewController()
    : ui::CollectionViewController(pagingLayout()) {}

// Item 2 gives "start3".
std::string NewFeatureViewController::imageName(long item) {
    return "start" + std::to_string(item + 1);
}

void NewFeatureViewController::viewDidLoad() {
    ui::CollectionViewController::viewDidLoad();
    auto collection = collectionView();
    collection->registerClass<NewFeatureCollectionViewCell>(kCellReuseIdentifier);
    collection->setPagingEnabled(true);
    collection->setBounces(true);
    collection->setShowsHorizontalScrollIndicator(false);
    setUpPageControl();
}

void NewFeatureViewController::setUpPageControl() {
    page_ = ui::PageControl::make();
    page_->setNumberOfPages(static_cast<int>(kPageCount));
    page_->setPageIndicatorTintColor(ui::Color::black());
    page_->setCurrentPageIndicatorTintColor(ui::Color::red());
    page_->setAccessibilityIdentifier("page");
    // The dots only show where the user is; a tap on them would move the dot without the page.
    page_->setFrame({{}, ui::PageControl::sizeForNumberOfPages(static_cast<int>(kPageCount))});
    page_->setUserInteractionEnabled(false);
    placePageControl();
    view()->addSubview(page_);
}

void NewFeatureViewController::placePageControl() {
    // Nothing to place before the dots exist.
    if (!page_) return;
    const auto& v = view();
    const ui::Rect bounds = v->bounds();
    // bounds.origin is the content offset: the dots stay under the page on screen.
    page_->setCenter({bounds.minX() + bounds.width() / 2, bounds.height() - kPageControlBottom});
    // The collection adds the cells it places in front of its other subviews.
    v->bringSubviewToFront(page_.get());
}

void NewFeatureViewController::viewDidLayoutSubviews() {
    ui::CollectionViewController::viewDidLayoutSubviews();
    placePageControl();
}

long NewFeatureViewController::numberOfItemsInSection(ui::CollectionView&, long) {
    return kPageCount;
}

std::shared_ptr<ui::CollectionViewCell> NewFeatureViewController::cellForItemAtIndexPath(
    ui::CollectionView& collection, const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<NewFeatureCollectionViewCell>(
        collection.dequeueReusableCell(kCellReuseIdentifier, path));
    if (!cell) return nullptr;
    const std::string name = imageName(path.item());
    cell->setImage(ui::Image::named(name));
    cell->setAccessibilityIdentifier(name);
    return cell;
}

void NewFeatureViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (started_) return;
    const double width = scrollView.bounds().width();
    // A zero width would divide by zero before layout.
    if (width <= 0) return;
    // Adding 0.5 before truncation picks the nearest page: offset 200 of 375 gives 1.03, page 1; a
    // small bounce left, offset −100, gives 0.23, page 0.
    const double x = scrollView.contentOffset().x / width + 0.5;
    if (page_) page_->setCurrentPage(static_cast<int>(x));
    placePageControl();
    // Resting on the last page gives exactly 2.5, which does not end the guide; any pull beyond
    // it, such as offset 751, gives about 2.503 and does.
    if (x > kEndThreshold) start();
}

void NewFeatureViewController::didSelectItemAtIndexPath(ui::CollectionView&,
                                                        const ui::IndexPath& path) {
    if (path.item() == kPageCount - 1) start();
}

// Without a window started_ stays false, so a later scroll or tap retries. started_ is set before
// the animation, so events during it do nothing.
void NewFeatureViewController::start() {
    if (started_) return;
    auto window = AppWindow::current();
    if (!window) {
        QV_LOG("no window to show the landing screen in");
        return;
    }
    started_ = true;
    ui::ViewAnimation::transition(window, kTransitionDuration,
                                  ui::ViewAnimation::TransitionCrossDissolve, [window] {
                                      const bool enabled = ui::ViewAnimation::areAnimationsEnabled();
                                      ui::ViewAnimation::setAnimationsEnabled(false);
                                      window->setRootViewController(RootViewController::make());
                                      ui::ViewAnimation::setAnimationsEnabled(enabled);
                                  });
}

}  // namespace shell
