#pragma once

// DiscoveryViewController ("发现"): the third tab's root. A table without rows whose header
// (DiscoveryHeaderView) holds the banners and the four rank buttons, and whose footer
// (DiscoveryFooterView) holds three picture entries.
//
// - Banners load on set-up and on every pull ("/confined/getDiscoverBanner", bType "1"); their
//   pictures in reply order go to the carousel; a failure toasts and keeps what was shown.
//   A tap on a banner does nothing: its redirect and video addresses are never opened or
//   loaded.
// - The five screens behind the entries (the rank lists of indexes 0-3 and the task hall) are
//   made together at the first tap on any entry and pushed again, with their state, on every
//   later tap; nothing loads a rank list before its screen is shown.
// - The footer's task hall picture (tag 0) opens the task hall; the other two show the
//   not-open toast, or nothing while the app is in review.
//
// Main thread only.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browse/DiscoveryFooterView.h"
#include "browse/DiscoveryHeaderView.h"
#include "models/browse/DiscoverBanner.h"
#include "shell/BaseViewController.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "webimage/BannerCarouselDelegate.h"

namespace browse {

class DiscoveryViewController : public shell::BaseViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public DiscoveryHeaderViewDelegate,
                                public DiscoveryFooterViewDelegate,
                                public webimage::BannerCarouselDelegate {
    QV_VIEW_CLASS(DiscoveryViewController, shell::BaseViewController)

public:
    static constexpr const char* kTitle = "发现";
    static constexpr const char* kBannerType = "1";
    static constexpr const char* kNotOpenText = "对不起小主，功能暂未开启，敬请期待";
    static constexpr const char* kTableBackground = "f7f7f7";
    static constexpr std::size_t kScreenCount = 5;
    static constexpr std::size_t kTaskHallEntry = 4;
    // Taken off the screen's height for the table: the navigation and tab bars, and a margin.
    static constexpr double kNavigationBarHeight = 64;
    static constexpr double kTabBarHeight = 49;

    static std::shared_ptr<DiscoveryViewController> make() {
        return foundation::Object::create<DiscoveryViewController>();
    }
    DiscoveryViewController();
    ~DiscoveryViewController() override;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<DiscoveryHeaderView>& header() const { return header_; }
    const std::shared_ptr<DiscoveryFooterView>& footer() const { return footer_; }
    const std::shared_ptr<ui::RefreshControl>& refreshHeader() const { return refreshHeader_; }
    // Empty until the first tap on an entry.
    const std::vector<std::shared_ptr<ui::ViewController>>& jumpViewControllers() const { return jumpViewControllers_; }

    void loadNewDatas();

    void initUIView() override;

    // --- table (no rows)
    long numberOfRowsInSection(ui::TableView&, long) override { return 0; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    // --- header, footer, carousel
    void rankListButtonClick(DiscoveryHeaderView& header, long buttonTag) override;
    void discoveryFooterView(DiscoveryFooterView& footer, long index) override;
    void bannerCarouselDidSelectItemAtIndex(webimage::BannerCarousel&, int) override {}

private:
    void onBanners(const std::vector<DiscoverBanner>& banners);
    void onBannersFailed(const std::optional<std::string>& msg);
    void push(std::size_t entry);

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<DiscoveryHeaderView> header_;
    std::shared_ptr<DiscoveryFooterView> footer_;
    std::shared_ptr<ui::RefreshControl> refreshHeader_;
    std::vector<std::shared_ptr<ui::ViewController>> jumpViewControllers_;
};

}  // namespace browse
