/*
 * Builds the channel management page and lays it out. initUIView makes a scroll view holding one
 * container, with one ChannelInfoView tile per channel in the handed list and a note label below
 * them. viewDidLayoutSubviews places the tiles in a square grid of kColumns columns and sizes the
 * container and the scroll content to end at the note. A tile's selection reaches openChannel,
 * which pushes a ChannelViewController for that channel.
 */
#include "browse/ChannelManagementController.h"

#include <cmath>

#include "browse/ChannelViewController.h"
#include "shell/ColorHex.h"
#include "shell/CommonView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

namespace browse {

ChannelManagementController::ChannelManagementController() = default;
ChannelManagementController::~ChannelManagementController() = default;

// Tiles are made only here, so a list set after the view has loaded never shows.
void ChannelManagementController::initUIView() {
    shell::BaseViewController::initUIView();
    setBackButton(true);
    navigationItem()->setTitle(kTitle);
    const ui::Color background = shell::ColorHex::hexStringToColor(kBackgroundColor);

    scrollView_ = ui::ScrollView::make(view()->bounds());
    scrollView_->setBackgroundColor(background);
    scrollView_->setAccessibilityIdentifier("channelGrid");
    view()->addSubview(scrollView_);
    containerView_ = ui::View::make();
    containerView_->setBackgroundColor(background);
    scrollView_->addSubview(containerView_);

    // An absent list gives no tiles, and the layout then puts the note kNoteTopWithoutTiles from
    // the top.
    if (channelsArray_) {
        for (const auto& channel : *channelsArray_) {
            auto tile = ChannelInfoView::make();
            tile->setOnChannelSelectedBlock(weakly(&ChannelManagementController::openChannel));
            tile->setModel(channel);
            containerView_->addSubview(tile);
            tiles_.push_back(tile);
        }
    }

    noteLabel_ = shell::CommonView::makeLabelFont(kNoteSize, shell::ColorHex::hexStringToColor(kNoteColor),
                                                  ui::TextAlignment::Center);
    noteLabel_->setText(std::string(kNoteText));
    containerView_->addSubview(noteLabel_);
}

void ChannelManagementController::viewDidLayoutSubviews() {
    shell::BaseViewController::viewDidLayoutSubviews();
    // Layout can run before initUIView has built the views; without this check the null scroll
    // view and note label would be used.
    if (!scrollView_) return;
    const ui::Rect area = view()->bounds();
    const double width = area.size.width;
    // Example: a width of 375 gives square tiles 125 on a side.
    const double side = width / static_cast<double>(kColumns);
    scrollView_->setFrame(area);

    double bottom = 0;
    // Example with 7 tiles: the last one, i = 6, sits at row 2, column 0, so bottom is 3 × 125 =
    // 375 and the note starts at 405.
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const auto column = static_cast<double>(i % kColumns);
        const auto row = static_cast<double>(i / kColumns);
        tiles_[i]->setFrame({column * side, row * side, side, side});
        bottom = (row + 1) * side;
    }
    const double noteTop = tiles_.empty() ? kNoteTopWithoutTiles : bottom + kNoteGapBelowTiles;
    // The label's natural height is rounded up so the frame is a whole number of points and does
    // not cut off a fraction of the text.
    const double noteHeight = std::ceil(noteLabel_->intrinsicContentSize().height);
    noteLabel_->setFrame({0, noteTop, width, noteHeight});
    // The note closes the content: the page scrolls down to it, and vertically only.
    const double contentHeight = noteTop + noteHeight;
    containerView_->setFrame({0, 0, width, contentHeight});
    scrollView_->setContentSize({width, contentHeight});
}

// The page gets its channel before it is pushed because its initUIView reads the channel; without
// a navigation controller the tap does nothing.
void ChannelManagementController::openChannel(const ChannelRequestModel& channel) {
    auto page = ChannelViewController::make();
    page->setCurrentChannel(channel);
    if (auto nav = navigationController()) nav->pushViewController(page, true);
}

}  // namespace browse
