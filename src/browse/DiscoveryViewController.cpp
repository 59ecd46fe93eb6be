/*
 * Runs the discovery tab: a table with no rows, whose header shows banners and rank buttons and
 * whose footer shows three picture entries. initUIView builds the table, header, footer and
 * pull-to-refresh, and starting the refresh loads the banners. A banner reply is reduced to
 * picture addresses for the header; a failure ends the refresh and shows the message. Taps from
 * the header and footer go through push, which creates all five target screens on first use and
 * reuses them on later taps.
 */
#include "browse/DiscoveryViewController.h"

#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "browse/RankListViewController.h"
#include "shell/ColorHex.h"
#include "shell/TaskHallSeam.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace browse {

DiscoveryViewController::DiscoveryViewController() = default;
DiscoveryViewController::~DiscoveryViewController() = default;

void DiscoveryViewController::initUIView() {
    shell::BaseViewController::initUIView();
    // A tab's root has nowhere to go back to.
    setBackButton(false);
    navigationItem()->setTitle(std::string(kTitle));
    const auto screen = ui::Screen::main().size();
    auto self = weakSelf<DiscoveryViewController>();

    tableView_ = ui::TableView::make(view()->bounds());
    // The table leaves room for the bars and a margin; on a 667-high screen it is 667-64-49-10 =
    // 544 high.
    tableView_->setFrame({0, 0, view()->bounds().size.width,
                          screen.height - kNavigationBarHeight - kTabBarHeight - 10});
    tableView_->setAccessibilityIdentifier("discoveryList");
    tableView_->setDataSource(self);
    tableView_->setTableDelegate(self);
    view()->addSubview(tableView_);
    view()->setBackgroundColor(ui::Color::white());
    tableView_->setBackgroundColor(shell::ColorHex::hexStringToColor(kTableBackground));
    tableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setShowsHorizontalScrollIndicator(false);

    header_ = DiscoveryHeaderView::make({0, 0, screen.width, DiscoveryHeaderView::kHeight});
    header_->setAccessibilityIdentifier("discoveryHeader");
    header_->setDelegate(self);
    tableView_->setTableHeaderView(header_);

    // load registers the footer's layout first if it is missing.
    footer_ = DiscoveryFooterView::load();
    footer_->setFrame({0, 0, screen.width, DiscoveryFooterView::kHeight});
    footer_->setDelegate(self);
    tableView_->setTableFooterView(footer_);

    refreshHeader_ = addPullRefresh(tableView_, &DiscoveryViewController::loadNewDatas);
    // Starting the refresh makes the first banner request.
    refreshHeader_->beginRefreshing();
}

std::shared_ptr<ui::TableViewCell> DiscoveryViewController::cellForRowAtIndexPath(ui::TableView&,
                                                                                  const ui::IndexPath&) {
    // The row count is always 0, so the table never asks for a cell; this only meets the data
    // source interface.
    return ui::TableViewCell::make();
}

// --- banners ------------------------------------------------------------------------------------

void DiscoveryViewController::loadNewDatas() {
    api::WebClient::sharedClient().getDiscoverBanner(
        std::string(kBannerType),
        [self = weakSelf<DiscoveryViewController>()](const api::Task&, const std::vector<DiscoverBanner>& banners) {
            // The reply is dropped if the screen has already gone.
            if (auto screen = self.lock()) screen->onBanners(banners);
        },
        weakly(&DiscoveryViewController::onBannersFailed));
}

void DiscoveryViewController::onBanners(const std::vector<DiscoverBanner>& banners) {
    // Only the pictures: a banner's redirect and video addresses are never used.
    std::vector<std::string> urls;
    urls.reserve(banners.size());
    // A banner without a picture address becomes an empty string, so the pictures keep the
    // banners' order and count.
    for (const auto& banner : banners) urls.push_back(banner.bannerImageUrl.value_or(""));
    header_->setImageURLStringsGroup(std::move(urls));
    refreshHeader_->endRefreshing();
}

void DiscoveryViewController::onBannersFailed(const std::optional<std::string>& msg) {
    // The carousel keeps the pictures it already had.
    refreshHeader_->endRefreshing();
    showFailure(msg);
}

// --- entries ------------------------------------------------------------------------------------

void DiscoveryViewController::push(std::size_t entry) {
    // All five screens are made together on the first tap: rank lists 0-3, then the task hall at
    // index 4 (kTaskHallEntry). Later taps push the same screens again.
    if (jumpViewControllers_.empty()) {
        for (std::int64_t index = 0; index < 4; ++index) {
            jumpViewControllers_.push_back(RankListViewController::make(index));
        }
        jumpViewControllers_.push_back(shell::TaskHallSeam::make());
    }
    // An index past the list, or a screen that couldn't be made, does nothing.
    if (entry >= jumpViewControllers_.size() || !jumpViewControllers_[entry]) return;
    if (auto nav = navigationController()) nav->pushViewController(jumpViewControllers_[entry], true);
}

void DiscoveryViewController::rankListButtonClick(DiscoveryHeaderView&, long buttonTag) {
    // Only button tags 0-3 map to rank lists, so the task hall can't be reached from here.
    if (buttonTag < 0 || buttonTag >= 4) return;
    push(static_cast<std::size_t>(buttonTag));
}

void DiscoveryViewController::discoveryFooterView(DiscoveryFooterView&, long index) {
    if (index == 0) {
        push(kTaskHallEntry);
        return;
    }
    // Pictures 1 and 2 have no screen: they show the not-open toast, or nothing at all while the
    // app is in review.
    if (!shell::QVAPPSingleton::instance().isInReview()) showToast(kNotOpenText);
}

}  // namespace browse
