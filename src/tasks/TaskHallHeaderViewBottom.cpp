/*
 * Runs the sort and channel strip of the task hall header. didCreate lays out one SortButton per
 * title and the channel button, then asks the server for channels. Sort taps and channel choices
 * write into the strip's lazily made request model and hand that same shared model to
 * taskHallHeaderClick. The received channel list (channels_) both enables the channel menu and
 * maps a menu index back to a channelId, so the menu titles are built in the list's order.
 */
#include "tasks/TaskHallHeaderViewBottom.h"

#include <utility>

#include "api/WebClient.h"
#include "foundation/Log.h"
#include "shell/BaseViewController.h"
#include "tasks/ChooseChannelButton.h"
#include "tasks/SortButton.h"
#include "ui/Color.h"
#include "ui/Control.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"
#include "widgets/RLKDownMenuView.h"

namespace tasks {

TaskHallHeaderViewBottom::TaskHallHeaderViewBottom(const ui::Rect& frame) : ui::View(frame) {}

TaskHallHeaderViewBottom::~TaskHallHeaderViewBottom() = default;

// Made once and kept; the returned reference is to the member, so a caller holding the shared
// pointer sees every later change to the flags.
const std::shared_ptr<TaskHallListRequestModel>& TaskHallHeaderViewBottom::model() {
    if (!model_) {
        model_ = std::make_shared<TaskHallListRequestModel>();
        model_->pfma = TaskHallListRequestModel::kFirstState;
    }
    return model_;
}

void TaskHallHeaderViewBottom::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(ui::Color::white());
    setAccessibilityIdentifier("taskHallHeaderBottom");
    // A strip made with a zero-height frame still centres its buttons as if it were kHeight (43)
    // high.
    const double height = frame().height() > 0 ? frame().height() : kHeight;
    for (std::size_t i = 0; i < kSortTitles.size(); ++i) {
        auto button = SortButton::load();
        // A button that fails to load leaves its slot and tag empty; the others keep their x,
        // which comes from the index (15 + 49 x i, e.g. i = 3 gives 162).
        if (!button) continue;
        button->setFrame({kSortLeft + kSortStep * static_cast<double>(i),
                          (height - SortButton::kHeight) / 2, SortButton::kWidth,
                          SortButton::kHeight});
        // sortClick turns this tag back into a model field, so tag order must follow the
        // kSortTitles order.
        button->setTag(kFirstSortTag + static_cast<long>(i));
        button->setAccessibilityIdentifier("sortButton" + std::to_string(i));
        // The strip's handler first: it must read the button's state from before the tap.
        button->addTarget(sharedSelf<TaskHallHeaderViewBottom>(),
                          &TaskHallHeaderViewBottom::sortClick, ui::ControlEvent::TouchUpInside);
        button->setSortTitle(kSortTitles[i]);
        addSubview(button);
        sortButtons_.push_back(std::move(button));
    }
    chooseButton_ = ChooseChannelButton::load();
    if (chooseButton_) {
        const double width = ui::Screen::main().size().width;
        // Right-aligned: the button's right edge sits 15 points in from the screen width.
        chooseButton_->setFrame({width - kChannelRightInset - ChooseChannelButton::kWidth,
                                 (height - ChooseChannelButton::kHeight) / 2,
                                 ChooseChannelButton::kWidth, ChooseChannelButton::kHeight});
        chooseButton_->setAccessibilityIdentifier("chooseButton");
        chooseButton_->setChannelTitle(kAllChannelsTitle);
        chooseButton_->addTarget(sharedSelf<TaskHallHeaderViewBottom>(),
                                 &TaskHallHeaderViewBottom::chooseChannel,
                                 ui::ControlEvent::TouchUpInside);
        addSubview(chooseButton_);
    }
    // Called last, after chooseButton_ is set, so that a reply can retitle the button.
    loadChannels();
}

// --- sorting ------------------------------------------------------------------------------------

void TaskHallHeaderViewBottom::sortClick(SortButton& sender) {
    // Going through model() means the first sort tap also creates the model.
    auto& m = *model();
    // The button's state is read before its own toggle runs, so a button that is up now yields 2,
    // otherwise kFirstState.
    const std::int64_t flag = sender.isUp() ? 2 : TaskHallListRequestModel::kFirstState;
    // Offsets 0 to 3 map to pfma, pnew, phot and pticket; any other tag returns without touching
    // the model or reporting.
    switch (sender.tag() - kFirstSortTag) {
        case 0:
            m.pfma = flag;
            break;
        case 1:
            m.pnew = flag;
            break;
        case 2:
            m.phot = flag;
            break;
        case 3:
            m.pticket = flag;
            break;
        default:
            return;
    }
    report();
}

// Nothing happens when no handler is set; the shared model itself is passed, not a copy of its
// values.
void TaskHallHeaderViewBottom::report() {
    if (!taskHallHeaderClick) return;
    // A copy: the hall may replace the block while it runs.
    const auto click = taskHallHeaderClick;
    click(model());
}

// --- channels -----------------------------------------------------------------------------------

void TaskHallHeaderViewBottom::loadChannels() {
    api::WebClient::sharedClient().getChannels(weakly(&TaskHallHeaderViewBottom::onChannels),
                                               weakly(&TaskHallHeaderViewBottom::onChannelsFailed));
}

void TaskHallHeaderViewBottom::onChannels(
    const api::Task&, const std::vector<browse::ChannelRequestModel>& channels) {
    // The list is replaced even when empty, and an empty list makes opensChannelMenu false.
    channels_ = channels;
    // An empty list keeps "全部频道" and the inert button: there is no first name to show.
    if (channels_.empty() || !chooseButton_) return;
    // A first channel without a name shows an empty title.
    chooseButton_->setChannelTitle(channels_.front().channelName.value_or(""));
}

void TaskHallHeaderViewBottom::onChannelsFailed(const std::optional<std::string>& msg) {
    // A failure with no message or an empty one is silent; channels_ keeps whatever it held
    // before.
    if (!msg || msg->empty()) return;
    shell::BaseViewController::toastFrom(*this, *msg,
                                         shell::BaseViewController::WithoutScreen::OnWindow);
}

ui::Rect TaskHallHeaderViewBottom::channelMenuFrame() const {
    if (!chooseButton_) return {};
    const ui::Rect button = chooseButton_->frame();
    const ui::Rect strip = frame();
    const auto header = superview();
    // A strip with no superview counts the header origin as (0, 0).
    const ui::Point headerOrigin = header ? header->frame().origin : ui::Point{0, 0};
    return {headerOrigin.x + button.minX(),
            button.maxY() + strip.minY() + headerOrigin.y + kBarsHeight, button.width(),
            kMenuHeight};
}

void TaskHallHeaderViewBottom::chooseChannel() {
    if (!opensChannelMenu()) return;
    std::vector<std::string> titles;
    titles.reserve(channels_.size());
    // Titles keep the channel order, so the index the menu returns is an index into channels_.
    for (const auto& channel : channels_) titles.push_back(channel.channelName.value_or(""));
    widgets::RLKDownMenuView::showMenuWithFrame(
        channelMenuFrame(), std::move(titles),
        weakly(&TaskHallHeaderViewBottom::channelChosen));
}

void TaskHallHeaderViewBottom::channelChosen(long index, const std::string& title) {
    // An index outside the current list changes nothing and reports nothing.
    if (index < 0 || index >= static_cast<long>(channels_.size())) return;
    if (chooseButton_) chooseButton_->setChannelTitle(title);
    model()->channelId = channels_[static_cast<std::size_t>(index)].channelId;
    report();
}

}  // namespace tasks
