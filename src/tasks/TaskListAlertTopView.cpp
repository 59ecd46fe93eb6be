/*
 * Builds and runs the three-tab bar. registerLayout's builder makes one custom button per kTabs
 * entry, titles it, tags it 100 plus its index, exposes it as a named outlet and wires
 * TouchUpInside to "buttonClick:". The constructor defines that action to forward to buttonClick.
 * awakeFromNib highlights the first tab, buttonClick recolours the tabs and reports the index, and
 * layoutSubviews splits the width evenly.
 */
#include "tasks/TaskListAlertTopView.h"

#include <array>

#include "shell/BaseViewController.h"
#include "shell/ColorHex.h"
#include "shell/ViewFrameChange.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutRegistry.h"
#include "ui/Screen.h"

namespace tasks {

namespace {

struct Tab {
    const char* outlet;
    const char* title;
};
// This order fixes each tab's tag and index: 0 accepted, 1 waiting, 2 hall.
constexpr std::array<Tab, 3> kTabs = {
    {{"acceptButton", "已接单"}, {"noAcceptButton", "待处理"}, {"taskHallButton", "任务大厅"}}};

}  // namespace

void TaskListAlertTopView::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto bar = b.topLevel(foundation::Object::create<TaskListAlertTopView>(
            ui::Rect{0, 0, ui::Screen::main().size().width, kHeight}));
        bar->setBackgroundColor(ui::Color::white());
        for (std::size_t i = 0; i < kTabs.size(); ++i) {
            auto tab = b.add(ui::Button::make(ui::Button::Type::Custom));
            tab->setTitle(std::string(kTabs[i].title));
            tab->titleLabel()->setFont(ui::Font::systemFont(kTitleSize));
            tab->setTag(kFirstTag + static_cast<long>(i));
            bar->addSubview(tab);
            b.namedOutlet(bar, kTabs[i].outlet, tab);
            b.action(tab, ui::ControlEvent::TouchUpInside, bar, "buttonClick:");
        }
    });
}

void TaskListAlertTopView::unregisterLayout() {
    ui::LayoutRegistry::shared().remove(kLayoutName);
}

std::shared_ptr<TaskListAlertTopView> TaskListAlertTopView::load() {
    // Registers on demand, so load works whether or not registerLayout has already run.
    if (!ui::LayoutRegistry::shared().contains(kLayoutName)) registerLayout();
    return shell::ViewFrameChange::viewFromXib<TaskListAlertTopView>();
}

TaskListAlertTopView::TaskListAlertTopView(const ui::Rect& frame) : ui::View(frame) {
    // The named action receives a Control; only buttons reach buttonClick, and any other sender is
    // dropped.
    defineAction("buttonClick:", [this](ui::Control& sender) {
        if (auto* button = dynamic_cast<ui::Button*>(&sender)) buttonClick(*button);
    });
}

std::shared_ptr<ui::Button> TaskListAlertTopView::acceptButton() const {
    return outlet<ui::Button>("acceptButton");
}
std::shared_ptr<ui::Button> TaskListAlertTopView::noAcceptButton() const {
    return outlet<ui::Button>("noAcceptButton");
}
std::shared_ptr<ui::Button> TaskListAlertTopView::taskHallButton() const {
    return outlet<ui::Button>("taskHallButton");
}

void TaskListAlertTopView::awakeFromNib() {
    // Without the outlet, no tab starts highlighted.
    if (auto first = acceptButton()) select(*first);
}

void TaskListAlertTopView::select(ui::Button& tab) {
    const ui::Color idle = shell::ColorHex::hexStringToColor(kIdleColor);
    // Missing outlets are skipped.
    for (const auto& each : {acceptButton(), noAcceptButton(), taskHallButton()}) {
        if (each) each->setTitleColor(idle);
    }
    tab.setTitleColor(shell::BaseViewController::themeColor());
}

void TaskListAlertTopView::buttonClick(ui::Button& sender) {
    select(sender);
    if (!buttonClickBlock) return;
    // Copied before the call, so a block that replaces buttonClickBlock is not destroyed while it
    // runs. Tag 102 reports index 2.
    const auto block = buttonClickBlock;
    block(sender.tag() - kFirstTag);
}

void TaskListAlertTopView::layoutSubviews() {
    ui::View::layoutSubviews();
    const ui::Size size = bounds().size;
    const auto tabs = {acceptButton(), noAcceptButton(), taskHallButton()};
    // A 375-point bar gives three 125-point tabs at x 0, 125 and 250, each at full height; x
    // advances even past a missing outlet, so the other tabs keep their slots.
    const double width = size.width / static_cast<double>(tabs.size());
    double x = 0;
    for (const auto& tab : tabs) {
        if (tab) tab->setFrame({x, 0, width, size.height});
        x += width;
    }
}

}  // namespace tasks
