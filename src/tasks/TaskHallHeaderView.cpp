/*
 * Builds the task hall's table header from a registered layout and then attaches the sort and
 * channel strip beneath its banner. registerLayout adds a builder that makes the header at screen
 * width and banner-plus-strip height on white, a rounded theme-coloured banner inset inside it,
 * and a bold title with a smaller detail line in white. The banner and both labels are bound as
 * named outlets, which the accessors read back. load() registers the layout if needed and builds
 * the header through ViewFrameChange. awakeFromNib then adds the strip at the banner's bottom
 * edge.
 */
#include "tasks/TaskHallHeaderView.h"

#include "shell/BaseViewController.h"
#include "shell/ViewFrameChange.h"
#include "tasks/TaskHallHeaderViewBottom.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutRegistry.h"
#include "ui/Screen.h"

namespace tasks {

namespace {

constexpr double kBannerInset = 15;
constexpr double kBannerTop = 10;
constexpr double kBannerCornerRadius = 8;
constexpr double kTextInset = 18;
constexpr double kTitleSize = 22;
constexpr double kDetailSize = 12;

}  // namespace

void TaskHallHeaderView::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        const double width = ui::Screen::main().size().width;
        // The header is as tall as banner and strip together: 108 + 43 = 151 points, at the
        // screen's width when the layout is built.
        auto header = b.topLevel(foundation::Object::create<TaskHallHeaderView>(
            ui::Rect{0, 0, width, kBannerHeight + TaskHallHeaderViewBottom::kHeight}));
        header->setBackgroundColor(ui::Color::white());

        // Inset 15 left and right and 10 top and bottom inside the 108-point band; on a 375-point
        // screen this is (15, 10, 345, 88).
        const ui::Rect bannerFrame{kBannerInset, kBannerTop, width - 2 * kBannerInset,
                                   kBannerHeight - 2 * kBannerTop};
        auto banner = b.add(ui::View::make(bannerFrame));
        banner->setBackgroundColor(shell::BaseViewController::themeColor());
        banner->layer()->setCornerRadius(kBannerCornerRadius);
        header->addSubview(banner);

        // Banner coordinates: 18 points in from each side, so on a 345-wide banner the title is
        // 309 wide; the detail sits 52 down, under the 28-point title row.
        auto title =
            b.add(ui::Label::make({kTextInset, 18, bannerFrame.width() - 2 * kTextInset, 28}));
        title->setFont(ui::Font::boldSystemFont(kTitleSize));
        title->setTextColor(ui::Color::white());
        title->setText(kTitle);
        banner->addSubview(title);
        auto detail =
            b.add(ui::Label::make({kTextInset, 52, bannerFrame.width() - 2 * kTextInset, 18}));
        detail->setFont(ui::Font::systemFont(kDetailSize));
        detail->setTextColor(ui::Color::white());
        detail->setText(kDetail);
        banner->addSubview(detail);

        // The names must match the strings the outlet accessors below look up, or those accessors
        // find nothing.
        b.namedOutlet(header, "bannerView", banner);
        b.namedOutlet(header, "titleLabel", title);
        b.namedOutlet(header, "detailLabel", detail);
    });
}

void TaskHallHeaderView::unregisterLayout() {
    ui::LayoutRegistry::shared().remove(kLayoutName);
}

std::shared_ptr<TaskHallHeaderView> TaskHallHeaderView::load() {
    // load can be called without registerLayout having run; a registration already present is not
    // added again.
    if (!ui::LayoutRegistry::shared().contains(kLayoutName)) registerLayout();
    return shell::ViewFrameChange::viewFromXib<TaskHallHeaderView>();
}

TaskHallHeaderView::TaskHallHeaderView(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<ui::View> TaskHallHeaderView::bannerView() const {
    return outlet<ui::View>("bannerView");
}
std::shared_ptr<ui::Label> TaskHallHeaderView::titleLabel() const {
    return outlet<ui::Label>("titleLabel");
}
std::shared_ptr<ui::Label> TaskHallHeaderView::detailLabel() const {
    return outlet<ui::Label>("detailLabel");
}

void TaskHallHeaderView::awakeFromNib() {
    // The strip's top is kBannerHeight, so it starts where the banner band ends; its width comes
    // from the screen, not from the header's own bounds.
    bottom_ = TaskHallHeaderViewBottom::make(
        {0, kBannerHeight, ui::Screen::main().size().width, TaskHallHeaderViewBottom::kHeight});
    addSubview(bottom_);
}

}  // namespace tasks
