#pragma once

// NewFeatureViewController: the first-run guide, shown as the window's root to a user without a
// session when the build's version differs from the one last stored. Three full-screen pictures
// ("start1" to "start3") are swiped through one page at a time, with page dots at the bottom.
// Pulling past the end of the last picture, or tapping it, ends the guide: a new sign-in landing
// screen (RootViewController) becomes the key window's root in a 0.5-s cross-dissolve.
//
// The guide ends once: scroll events and taps that still arrive afterwards do nothing, so exactly
// one landing screen is installed. The replaced guide is released with the old root.
//
// The controller's view is the collection view itself, so the page dots are one of its subviews;
// they are moved along with the content offset on every scroll so that they stay at the bottom
// centre of the page on screen.
//
// Main thread only.

#include <memory>
#include <string>

#include "ui/CollectionViewController.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegate.h"

namespace ui {
class PageControl;
}

namespace shell {

class NewFeatureViewController : public ui::CollectionViewController,
                                 public ui::CollectionViewDataSource,
                                 public ui::CollectionViewDelegate {
    QV_VIEW_CLASS(NewFeatureViewController, ui::CollectionViewController)
public:
    static constexpr const char* kCellReuseIdentifier = "NewFeatureCollectionViewCellID";
    static constexpr long kPageCount = 3;
    // The page dots' centre lies this far above the view's bottom edge.
    static constexpr double kPageControlBottom = 5;
    static constexpr double kTransitionDuration = 0.5;
    // The guide ends when offset / width + 0.5 passes this: beyond the end of the last page.
    static constexpr double kEndThreshold = kPageCount - 0.5;

    static std::shared_ptr<NewFeatureViewController> make() {
        return foundation::Object::create<NewFeatureViewController>();
    }
    // A horizontal paging flow layout: the screen's size per item, no spacing between pages.
    NewFeatureViewController();

    // "start1" for item 0 and so on.
    static std::string imageName(long item);

    // The page dots; null until the view has loaded.
    const std::shared_ptr<ui::PageControl>& page() const { return page_; }
    // Whether the guide has ended.
    bool hasStarted() const { return started_; }

    // Ends the guide: a new landing screen as the key window's root, in a cross-dissolve with
    // view animations off while the root changes (their earlier setting is then restored).
    void start();

    void viewDidLoad() override;
    // The dots stay in front of the cells the collection places.
    void viewDidLayoutSubviews() override;

    // --- data source: one section of kPageCount pictures
    long numberOfSectionsInCollectionView(ui::CollectionView&) override { return 1; }
    long numberOfItemsInSection(ui::CollectionView&, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& collection,
                                                                   const ui::IndexPath& path) override;

    // --- delegate
    // Follows the page and ends the guide past the last one.
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    // A tap on the last picture ends the guide.
    void didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& path) override;

private:
    void setUpPageControl();
    void placePageControl();

    std::shared_ptr<ui::PageControl> page_;
    bool started_ = false;
};

}  // namespace shell
