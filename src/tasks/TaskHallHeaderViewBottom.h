#pragma once

// TaskHallHeaderViewBottom: the task hall header's strip (white, 43 points high): four sort
// buttons, left to right "奖励" (pfma), "最新" (pnew), "最热" (phot), "门票" (pticket), tagged
// 10000-10003, 35 x 13 points at x = 15 + 49 x index, and the channel button (81 x 26, its
// right edge 15 points from the screen's right edge), all centred vertically.
//
// The strip owns the hall's request model once the user has touched it (model(), made on first
// use with pfma 1) and reports it through taskHallHeaderClick after every sort tap and every
// channel choice; the hall adopts that model, so both act on the same object from then on.
//
// Sort tap: the strip's handler is added to each button before its title (and with it the
// button's own toggle), so it runs first and reads the state from before the tap: the flag of
// the button's tag becomes 2 when the button is up, else 1 (first tap 1, second 2, third 1...);
// the other flags keep their values. Then the report; then the button toggles.
//
// Channels: "/open/homeChannels" is asked when the strip is made. Once a list with channels has
// arrived the button shows the first channel's name (the model's channelId stays unset, so the
// hall still lists every channel) and a tap opens the shared list menu (RLKDownMenuView) under
// the button: x = header x + button x, y = button bottom + strip y + header y + 64 (the bars
// above the hall), the button's width, 75 high. A choice shows its name, sets the model's
// channelId and reports. Until then, and for good after a failure or an empty list, the
// button reads "全部频道" and a tap does nothing; a failure toasts 3 s at the bottom of the
// view of the screen holding the strip (on the window without one).
//
// Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiTypes.h"
#include "models/browse/ChannelRequestModel.h"
#include "models/tasks/TaskHallListRequestModel.h"
#include "ui/Geometry.h"
#include "ui/View.h"

namespace tasks {

class ChooseChannelButton;
class SortButton;

class TaskHallHeaderViewBottom : public ui::View {
    QV_VIEW_CLASS(TaskHallHeaderViewBottom, ui::View)

public:
    using HeaderClick = std::function<void(const std::shared_ptr<TaskHallListRequestModel>& model)>;

    static constexpr double kHeight = 43;
    static constexpr long kFirstSortTag = 10000;
    static constexpr std::array<const char*, 4> kSortTitles = {"奖励", "最新", "最热", "门票"};
    static constexpr double kSortLeft = 15;
    static constexpr double kSortStep = 49;
    static constexpr double kChannelRightInset = 15;
    static constexpr const char* kAllChannelsTitle = "全部频道";
    // The bars above the hall (status and navigation), which the menu's window frame adds.
    static constexpr double kBarsHeight = 64;
    static constexpr double kMenuHeight = 75;

    static std::shared_ptr<TaskHallHeaderViewBottom> make(const ui::Rect& frame) {
        return foundation::Object::create<TaskHallHeaderViewBottom>(frame);
    }
    explicit TaskHallHeaderViewBottom(const ui::Rect& frame = {});
    ~TaskHallHeaderViewBottom() override;

    // The strip's request model, made on first use with pfma 1.
    const std::shared_ptr<TaskHallListRequestModel>& model();
    HeaderClick taskHallHeaderClick;

    const std::vector<std::shared_ptr<SortButton>>& sortButtons() const { return sortButtons_; }
    const std::shared_ptr<ChooseChannelButton>& chooseButton() const { return chooseButton_; }
    // The channels of the last list that arrived (empty before, and after a failure).
    const std::vector<browse::ChannelRequestModel>& channels() const { return channels_; }
    // Whether a tap on the channel button opens the menu.
    bool opensChannelMenu() const { return !channels_.empty(); }
    // Where the menu opens, in window coordinates.
    ui::Rect channelMenuFrame() const;

    // The buttons' actions.
    void sortClick(SortButton& sender);
    void chooseChannel();
    // A channel picked in the menu.
    void channelChosen(long index, const std::string& title);

protected:
    void didCreate() override;

private:
    void loadChannels();
    void onChannels(const api::Task&, const std::vector<browse::ChannelRequestModel>& channels);
    void onChannelsFailed(const std::optional<std::string>& msg);
    void report();

    std::shared_ptr<TaskHallListRequestModel> model_;
    std::vector<std::shared_ptr<SortButton>> sortButtons_;
    std::shared_ptr<ChooseChannelButton> chooseButton_;
    std::vector<browse::ChannelRequestModel> channels_;
};

}  // namespace tasks
