/*
 * Configures buttons: an app-wide minimum hit size, a bordered rounded rim, per-button touch
 * enlargement and the rectangle it gives, and normal-state images fetched by address through the
 * shared image loader. The rim and enlargement helpers change the button at once. The image
 * helpers start a load whose completion reaches the button only through a weak reference, so a
 * button released in the meantime is left alone.
 */
#include "shell/ButtonExtension.h"

#include "shell/AppImageLoader.h"
#include "shell/ColorHex.h"
#include "shell/ImageExtension.h"
#include "ui/Button.h"
#include "ui/Layer.h"
#include "webimage/WebImageLoader.h"

namespace shell {

void ButtonExtension::installMinimumTouchArea() {
    // This is a class-wide default for every button, a square of kMinimumTouchSide, not a
    // per-button setting.
    ui::Button::setDefaultMinimumHitSize({kMinimumTouchSide, kMinimumTouchSide});
}

const std::shared_ptr<ui::Button>& ButtonExtension::addRimWithColor(
    const std::shared_ptr<ui::Button>& button, const std::optional<ui::Color>& color) {
    // A null button is returned unchanged, so chained calls pass null through.
    if (!button) return button;
    const auto& layer = button->layer();
    layer->setBorderWidth(static_cast<double>(kRimWidth));
    layer->setBorderColor(color ? *color : ColorHex::hexStringToColor(kDefaultRimColor));
    layer->setCornerRadius(kRimCornerRadius);
    return button;
}

const std::shared_ptr<ui::Button>& ButtonExtension::addRim(
    const std::shared_ptr<ui::Button>& button) {
    return addRimWithColor(button, std::nullopt);
}

void ButtonExtension::setEnlargeEdgeWithTop(ui::Button& button, float top, float right,
                                            float bottom, float left) {
    // Parameters arrive as top, right, bottom, left, but the insets take top, left, bottom, right,
    // so each value is placed by name.
    button.setHitTestEnlargement(ui::EdgeInsets{top, left, bottom, right});
}

ui::Rect ButtonExtension::enlargedRect(const ui::Button& button) {
    const ui::Rect b = button.bounds();
    const auto e = button.hitTestEnlargement();
    // Without stored insets the bounds come back as they are; for example, bounds (0,0,30,20) with
    // top 5, left 10, bottom 5, right 10 give (-10,-5,50,30).
    if (!e) return b;
    return {b.origin.x - e->left, b.origin.y - e->top, b.size.width + e->left + e->right,
            b.size.height + e->top + e->bottom};
}

void ButtonExtension::setImageWithUrlStr(const std::shared_ptr<ui::Button>& button,
                                         const std::string& url) {
    if (!button) return;
    // The capture is weak because the load may finish after the button is gone, and the completion
    // must not keep it alive.
    std::weak_ptr<ui::Button> weak = button;
    AppImageLoader::shared()->setImage(button, url, ui::ControlState::Normal, nullptr,
                                       [weak](const webimage::WebImageLoader::Result& result) {
                                           // A successful load is left to the loader; only a
                                           // result without an image clears the normal-state
                                           // image.
                                           if (result.image) return;
                                           if (auto b = weak.lock())
                                               b->setImage(nullptr, ui::ControlState::Normal);
                                       });
}

void ButtonExtension::setBackgroundImageWithStr(const std::shared_ptr<ui::Button>& button,
                                                const std::string& url) {
    if (!button) return;
    std::weak_ptr<ui::Button> weak = button;
    AppImageLoader::shared()->setImage(
        button, url, ui::ControlState::Normal, nullptr,
        [weak](const webimage::WebImageLoader::Result& result) {
            auto b = weak.lock();
            if (!b || !result.image) return;
            const auto& image = result.image;
            // The canvas is half the loaded image's size in each dimension, while the image is
            // drawn into a fixed 30 x 30 rectangle at the origin.
            const ui::Size half{image->size().width / 2, image->size().height / 2};
            auto drawn = ImageExtension::imageByDrawing(half, true, [&](ui::GraphicsContext& c) {
                c.drawImage(*image, {0, 0, 30, 30});
            });
            // The normal-state image is replaced only when drawing produced an image.
            if (drawn) b->setImage(drawn, ui::ControlState::Normal);
        });
}

}  // namespace shell
