#pragma once

// ChannelLiveViewController: the channel tab. One page per channel (a ChannelViewController),
// the channel names as a menu in the navigation bar, and a bar button that opens the channel
// management page with the list held.
//
// The list comes from "/open/homeChannels" when the view loads; a load replaces it whole. When
// the tab appears again while the list is absent (the load failed) and no load runs, it asks
// again; nothing else reloads it.
//
// Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browse/PageMenuController.h"
#include "models/browse/ChannelRequestModel.h"
#include "ui/Button.h"

namespace browse {

class ChannelLiveViewController : public PageMenuController, public PageMenuDataSource {
    QV_VIEW_CLASS(ChannelLiveViewController, PageMenuController)

public:
    static constexpr const char* kManagementImage = "number圆角矩形-3";
    static constexpr double kManagementButtonSide = 25;
    static constexpr double kMenuTitleSize = 15;
    static constexpr double kUnderlineHeight = 2;
    static constexpr long kPreloadDistance = 1;

    static std::shared_ptr<ChannelLiveViewController> make() {
        return foundation::Object::create<ChannelLiveViewController>();
    }
    ChannelLiveViewController();
    ~ChannelLiveViewController() override;

    // The channels in server order; absent until the first successful load.
    const std::optional<std::vector<ChannelRequestModel>>& channelsArray() const { return channelsArray_; }
    bool isLoadingChannels() const { return loading_; }
    const std::shared_ptr<ui::Button>& managementButton() const { return managementButton_; }

    // The bar button's action: the management page with this screen's list (absent before the
    // first load), pushed.
    void channelManagement();

    // --- pages
    long numberOfPagesInMenu() override;
    std::shared_ptr<ui::ViewController> pageAtIndex(long index) override;
    std::string titleOfPageAtIndex(long index) override;

    void initUIView() override;
    void viewWillAppear(bool animated) override;

protected:
    void didCreate() override;

private:
    void loadChannels();
    void onChannels(const std::vector<ChannelRequestModel>& channels);
    void onChannelsFailed(const std::optional<std::string>& msg);

    std::optional<std::vector<ChannelRequestModel>> channelsArray_;
    bool loading_ = false;
    std::shared_ptr<ui::Button> managementButton_;
};

}  // namespace browse
