#pragma once

#include <memory>
#include <string>

#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutObject.h"
#include "ui/View.h"

namespace widgets {

// A short confirmation: a 100 x 100 dark rounded box with an image above a title, put on the
// visible screen's view 64 pt above its centre and removed 1 s later by a delayed main-loop job
// that holds it until then (also when its screen closes first). Each HUD keeps its own second.
// With no visible screen nothing is shown and nothing is scheduled.
//
// The box comes from the interface layout "RLKImageHud" (registered by registerLayout() when
// the registry has none): a 40 x 40 image view 18 pt from the top and a one-line 14-pt white
// title below it. Main thread only.
class RLKImageHud : public ui::View, public ui::LayoutObject {
    QV_VIEW_CLASS(RLKImageHud, ui::View)
public:
    static constexpr const char* kLayoutName = "RLKImageHud";
    static constexpr double kSide = 100;
    static constexpr double kLift = 64;
    static constexpr double kShowTime = 1.0;

    // Shows a HUD and returns it; null when there is no visible screen (or no layout).
    static std::shared_ptr<RLKImageHud> showImageHudWithImage(std::shared_ptr<ui::Image> image,
                                                              const std::string& title);
    static void registerLayout();

    explicit RLKImageHud(const ui::Rect& frame = {});

    std::shared_ptr<ui::ImageView> imageView() const { return outlet<ui::ImageView>("imageView"); }
    std::shared_ptr<ui::Label> titleLabel() const { return outlet<ui::Label>("titleLabel"); }

    // Removes the HUD from its superview.
    void hidden();
};

}  // namespace widgets
