#pragma once

// LiveHeaderView: the home list's table header: a title row "热门直播" with an arrow (the top
// 40 pt), and under it a rotary carousel with one HotestLiveControl card per hottest room.
// It fetches nothing; its owner hands it the rooms (setLivesData reloads the carousel) and
// hears two things through blocks:
// - onClickLiveBlock: card i was tapped, with entry i of livesData;
// - onGotoMoreHotLiveBlock: a touch began in the title row. It fires on touch-down, without
//   waiting for the touch to end; inside a table a touch reaches the header only once the
//   table has seen it is no drag, so a pull that starts on the title row fires nothing.
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "models/live/LiveInfo.h"
#include "ui/CarouselView.h"
#include "ui/CarouselViewDataSource.h"
#include "ui/CarouselViewDelegate.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

namespace browse {

class LiveHeaderView : public ui::View, public ui::CarouselViewDataSource, public ui::CarouselViewDelegate {
    QV_VIEW_CLASS(LiveHeaderView, ui::View)

public:
    static constexpr const char* kTitle = "热门直播";
    static constexpr double kTitleRowHeight = 40;
    static constexpr double kTitleLeft = 20;
    static constexpr double kTitleFontSize = 13;
    static constexpr const char* kArrowImage = "right-arrow";
    static constexpr double kArrowWidth = 8;
    static constexpr double kArrowHeight = 15;
    static constexpr double kArrowRightInset = 10;

    using LiveBlock = std::function<void(const live::LiveInfo&)>;
    using Block = std::function<void()>;

    static std::shared_ptr<LiveHeaderView> make(const ui::Rect& frame) {
        return foundation::Object::create<LiveHeaderView>(frame);
    }
    explicit LiveHeaderView(const ui::Rect& frame);

    const std::optional<std::vector<live::LiveInfo>>& livesData() const { return livesData_; }
    // Stores the rooms and reloads the carousel.
    void setLivesData(std::optional<std::vector<live::LiveInfo>> rooms);

    LiveBlock onClickLiveBlock;
    Block onGotoMoreHotLiveBlock;

    const std::shared_ptr<ui::CarouselView>& carouselView() const { return carouselView_; }
    const std::shared_ptr<ui::ImageView>& imgArrow() const { return imgArrow_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    // The rectangle whose touch-down calls onGotoMoreHotLiveBlock.
    ui::Rect titleRow() const { return {0, 0, bounds().width(), kTitleRowHeight}; }

    // --- carousel
    int numberOfItemsInCarousel(ui::CarouselView&) override;
    std::shared_ptr<ui::View> carouselViewForItemAtIndex(ui::CarouselView&, int index,
                                                         std::shared_ptr<ui::View> reusingView) override;
    void carouselDidSelectItemAtIndex(ui::CarouselView&, int index) override;

    void touchesBegan(const ui::TouchSet& touches) override;

protected:
    void didCreate() override;

private:
    std::optional<std::vector<live::LiveInfo>> livesData_;
    std::shared_ptr<ui::CarouselView> carouselView_;
    std::shared_ptr<ui::ImageView> imgArrow_;
    std::shared_ptr<ui::Label> titleLabel_;
};

}  // namespace browse
