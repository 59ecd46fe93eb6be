/*
 * Builds and shows the image HUD. The layout it is loaded from is registered on demand. Each show
 * then loads a fresh box through the registry, styles it, fills its image and title outlets and
 * centres it 64 pt above the host view's centre. A delayed main-loop job removes it later. Every
 * call therefore makes an independent HUD with its own timer; nothing here tracks or reuses
 * earlier ones.
 */
#include "widgets/RLKImageHud.h"

#include "foundation/RunLoop.h"
#include "shell/ViewFrameChange.h"
#include "ui/LayoutRegistry.h"
#include "widgets/VisibleScreen.h"

namespace widgets {

namespace {
constexpr double kImageSide = 40;
constexpr double kImageTop = 18;
constexpr double kTitleTop = 66;
constexpr double kTitleHeight = 20;
}  // namespace

void RLKImageHud::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto hud = b.topLevel(foundation::Object::create<RLKImageHud>(ui::Rect{0, 0, kSide, kSide}));
        // The image is centred across the box: (100 - 40) / 2 = 30 pt from the left. Placed 18 pt
        // down, it ends at 58 pt, clear of the title starting at 66.
        auto image = b.add(ui::ImageView::make({(kSide - kImageSide) / 2, kImageTop, kImageSide, kImageSide}));
        image->setContentMode(ui::View::ContentMode::ScaleAspectFit);
        hud->addSubview(image);
        auto title = b.add(ui::Label::make({0, kTitleTop, kSide, kTitleHeight}));
        title->setTextColor(ui::Color::white());
        title->setFont(ui::Font::systemFont(14));
        title->setTextAlignment(ui::TextAlignment::Center);
        title->setAdjustsFontSizeToFitWidth(true);
        hud->addSubview(title);
        // The outlets are what imageView() and titleLabel() look up by name; a renamed outlet
        // makes them return null, and the show then leaves that part empty.
        b.outlet(hud, "imageView", image);
        b.outlet(hud, "titleLabel", title);
    });
}

RLKImageHud::RLKImageHud(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<RLKImageHud> RLKImageHud::showImageHudWithImage(std::shared_ptr<ui::Image> image,
                                                                const std::string& title) {
    auto host = VisibleScreen::view();
    if (!host) return nullptr;
    // Registers only when the name is absent, so later shows reuse the stored layout.
    if (!ui::LayoutRegistry::shared().contains(kLayoutName)) registerLayout();
    auto hud = shell::ViewFrameChange::viewFromXib<RLKImageHud>();
    // A load that yields no HUD returns before anything is added or scheduled.
    if (!hud) return nullptr;
    hud->setBackgroundColor(ui::Color::black().withAlpha(0.4));
    hud->layer()->setCornerRadius(5);
    hud->setClipsToBounds(true);
    hud->layer()->setBorderWidth(0);
    if (auto view = hud->imageView()) view->setImage(std::move(image));
    if (auto label = hud->titleLabel()) label->setText(title);

    // The frame is reset to 100 x 100 before centring, so the centre set next places the box
    // whatever size the layout loaded.
    hud->setFrame({0, 0, kSide, kSide});
    const ui::Point c = host->center();
    hud->setCenter({c.x, c.y - kLift});
    host->addSubview(hud);
    // The job holds the HUD for its second on screen.
    foundation::RunLoop::main().postAfter(kShowTime, [hud] { hud->hidden(); });
    return hud;
}

void RLKImageHud::hidden() { removeFromSuperview(); }

}  // namespace widgets
