/*
 * A page-menu container with one ChannelViewController page per channel. It acts as its own data
 * source, answering page count, page and title from channelsArray_. initUIView applies the menu
 * settings, runs the base set-up, adds the management button and starts the channel request. A
 * success stores the list and reloads the menu. A failure shows the message, and viewWillAppear
 * requests again while nothing is loaded or loading.
 */
#include "browse/ChannelLiveViewController.h"

#include "api/WebClient.h"
#include "browse/ChannelManagementController.h"
#include "browse/ChannelViewController.h"
#include "ui/BarButtonItem.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

namespace browse {

ChannelLiveViewController::ChannelLiveViewController() = default;
ChannelLiveViewController::~ChannelLiveViewController() = default;

void ChannelLiveViewController::didCreate() {
    PageMenuController::didCreate();
    // Its own data source, held weakly, so the container does not own itself.
    setDataSource(weakSelf<ChannelLiveViewController>());
}

void ChannelLiveViewController::initUIView() {
    // The container's settings come before its own set-up, which reads them.
    auto& s = settings();
    s.menuInNavigationBar = true;
    s.preloadDistance = kPreloadDistance;
    s.menuBackgroundColor = themeColor();
    s.titleColor = ui::Color::white();
    s.selectedTitleColor = ui::Color::white();
    s.titleSize = kMenuTitleSize;
    s.selectedTitleSize = kMenuTitleSize;
    s.underlineHeight = kUnderlineHeight;
    s.underlineColor = s.selectedTitleColor;
    PageMenuController::initUIView();

    // A tab root: no back button.
    setBackButton(false);
    navigationItem()->setHidesBackButton(true);

    managementButton_ = ui::Button::make(ui::Button::Type::Custom,
                                         {0, 0, kManagementButtonSide, kManagementButtonSide});
    managementButton_->setImage(ui::Image::named(kManagementImage));
    managementButton_->setBackgroundColor(themeColor());
    managementButton_->setImageEdgeInsets({5, 3, 0, 0});
    managementButton_->setAccessibilityIdentifier("channelManagementButton");
    managementButton_->addTarget(sharedSelf<ChannelLiveViewController>(), &ChannelLiveViewController::channelManagement,
                                 ui::ControlEvent::TouchUpInside);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(managementButton_));

    loadChannels();
}

void ChannelLiveViewController::viewWillAppear(bool animated) {
    PageMenuController::viewWillAppear(animated);
    // One failed load would otherwise leave the tab empty until the app starts again.
    if (!channelsArray_ && !loading_) loadChannels();
}

void ChannelLiveViewController::loadChannels() {
    // Set before the request so that viewWillAppear cannot start a second one meanwhile.
    loading_ = true;
    showWaiting();
    auto self = weakSelf<ChannelLiveViewController>();
    // Both callbacks hold the screen weakly, so a result that arrives after the screen is gone is
    // dropped.
    auto task = api::WebClient::sharedClient().getChannels(
        [self](const api::Task&, const std::vector<ChannelRequestModel>& channels) {
            if (auto screen = self.lock()) screen->onChannels(channels);
        },
        weakly(&ChannelLiveViewController::onChannelsFailed));
    registerRequest(task);
}

void ChannelLiveViewController::onChannels(const std::vector<ChannelRequestModel>& channels) {
    loading_ = false;
    hideWaiting();
    channelsArray_ = channels;
    reloadData();
}

void ChannelLiveViewController::onChannelsFailed(const std::optional<std::string>& msg) {
    loading_ = false;
    hideWaiting();
    showFailure(msg);
}

void ChannelLiveViewController::channelManagement() {
    auto page = ChannelManagementController::make();
    // Passes the list as it stands, which is still unset if no load has succeeded yet.
    page->setChannelsArray(channelsArray_);
    if (auto nav = navigationController()) nav->pushViewController(page, true);
}

// 0 pages until the first load succeeds.
long ChannelLiveViewController::numberOfPagesInMenu() {
    return channelsArray_ ? static_cast<long>(channelsArray_->size()) : 0;
}

std::shared_ptr<ui::ViewController> ChannelLiveViewController::pageAtIndex(long index) {
    // An index outside the loaded list gives no page, and titleOfPageAtIndex gives an empty title
    // for it.
    if (index < 0 || index >= numberOfPagesInMenu()) return nullptr;
    auto page = ChannelViewController::make();
    page->setCurrentChannel((*channelsArray_)[static_cast<std::size_t>(index)]);
    return page;
}

std::string ChannelLiveViewController::titleOfPageAtIndex(long index) {
    if (index < 0 || index >= numberOfPagesInMenu()) return {};
    return (*channelsArray_)[static_cast<std::size_t>(index)].channelName.value_or("");
}

}  // namespace browse
