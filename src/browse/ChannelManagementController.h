#pragma once

// ChannelManagementController: every channel as a grid of square tiles (three a row, each a
// third of the screen's width), a note "更多频道  敬请期待" below them, the whole page scrolling
// vertically. A tile opens that channel's page. The opener hands the list over before the push;
// the grid is built once, when the view loads, and nothing is fetched.
//
// Main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "browse/ChannelInfoView.h"
#include "models/browse/ChannelRequestModel.h"
#include "shell/BaseViewController.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

namespace browse {

class ChannelManagementController : public shell::BaseViewController {
    QV_VIEW_CLASS(ChannelManagementController, shell::BaseViewController)

public:
    static constexpr const char* kTitle = "频道";
    static constexpr const char* kBackgroundColor = "F7F7F7";
    static constexpr const char* kNoteText = "更多频道  敬请期待";
    static constexpr double kNoteSize = 12;
    static constexpr const char* kNoteColor = "9C9C9C";
    static constexpr long kColumns = 3;
    static constexpr double kNoteGapBelowTiles = 30;
    static constexpr double kNoteTopWithoutTiles = 10;

    static std::shared_ptr<ChannelManagementController> make() {
        return foundation::Object::create<ChannelManagementController>();
    }
    ChannelManagementController();
    ~ChannelManagementController() override;

    const std::optional<std::vector<ChannelRequestModel>>& channelsArray() const { return channelsArray_; }
    // Read once, when the view loads.
    void setChannelsArray(std::optional<std::vector<ChannelRequestModel>> channels) {
        channelsArray_ = std::move(channels);
    }

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
    const std::vector<std::shared_ptr<ChannelInfoView>>& tiles() const { return tiles_; }
    const std::shared_ptr<ui::Label>& noteLabel() const { return noteLabel_; }

    void initUIView() override;
    void viewDidLayoutSubviews() override;

private:
    void openChannel(const ChannelRequestModel& channel);

    std::optional<std::vector<ChannelRequestModel>> channelsArray_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::View> containerView_;
    std::vector<std::shared_ptr<ChannelInfoView>> tiles_;
    std::shared_ptr<ui::Label> noteLabel_;
};

}  // namespace browse
