#include "shell/ImageViewAvatar.h"

#include <any>
#include <cstdint>

#include "shell/AppImageLoader.h"
#include "shell/ImageExtension.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Layer.h"
#include "webimage/WebImageLoader.h"

namespace shell {

namespace {

// The blurred avatar is downloaded into a scratch view that the target view keeps under this
// key: the loader shows its result there, not on the target, and a new call (or the target
// going away) drops the scratch view and with it the old download.
constexpr const char* kBlurLoadKey = "avatar.blurLoad";

void dropBlurLoad(ui::ImageView& view) {
    if (const auto* scratch = view.associated<std::shared_ptr<ui::ImageView>>(kBlurLoadKey)) {
        AppImageLoader::shared()->cancelLoad(scratch->get());
    }
    view.setAssociatedValue(kBlurLoadKey, std::any{});
}

// A view made round keeps the id of its size handler under this key, so it is rounded once
// and stays round whatever size layout gives it later.
constexpr const char* kRoundKey = "avatar.round";

void keepRound(ui::ImageView& view) {
    view.setClipsToBounds(true);
    view.layer()->setCornerRadius(view.bounds().width() / 2);
    if (view.associated<uint64_t>(kRoundKey)) return;
    const uint64_t id = view.addSizeChangeHandler(
        [](ui::View& v) { v.layer()->setCornerRadius(v.bounds().width() / 2); });
    view.setAssociatedValue(kRoundKey, id);
}

void loadWithPlaceholder(const std::shared_ptr<ui::ImageView>& view, const std::string& url) {
    dropBlurLoad(*view);
    auto placeholder = ui::Image::named(ImageViewAvatar::kPlaceholderName);
    std::weak_ptr<ui::ImageView> weak = view;
    AppImageLoader::shared()->setImage(
        view, url, placeholder,
        [weak, placeholder](const webimage::WebImageLoader::Result& result) {
            if (result.image) return;
            if (auto v = weak.lock()) v->setImage(placeholder);
        });
}

}  // namespace

void ImageViewAvatar::setHeader(const std::shared_ptr<ui::ImageView>& view,
                                const std::string& url) {
    if (!view) return;
    keepRound(*view);
    loadWithPlaceholder(view, url);
}

void ImageViewAvatar::clear(const std::shared_ptr<ui::ImageView>& view) {
    if (!view) return;
    AppImageLoader::shared()->cancelLoad(view.get());
    dropBlurLoad(*view);
    if (const auto* id = view->associated<uint64_t>(kRoundKey)) {
        view->removeSizeChangeHandler(*id);
        view->setAssociatedValue(kRoundKey, std::any{});
    }
    view->layer()->setCornerRadius(0);
    view->setClipsToBounds(false);
    view->setImage(nullptr);
}

void ImageViewAvatar::setHeaderNoCircle(const std::shared_ptr<ui::ImageView>& view,
                                        const std::string& url) {
    if (!view) return;
    loadWithPlaceholder(view, url);
}

void ImageViewAvatar::setHeaderBlur(const std::shared_ptr<ui::ImageView>& view,
                                    const std::string& url) {
    if (!view) return;
    auto loader = AppImageLoader::shared();
    // A round or plain avatar still loading into the view would cover the blurred one.
    loader->cancelLoad(view.get());
    dropBlurLoad(*view);
    auto scratch = ui::ImageView::make();
    view->setAssociatedValue(kBlurLoadKey, scratch);
    std::weak_ptr<ui::ImageView> weak = view;
    std::weak_ptr<ui::ImageView> weakScratch = scratch;
    loader->setImage(
        scratch, url, nullptr, [weak, weakScratch](const webimage::WebImageLoader::Result& result) {
            auto v = weak.lock();
            if (!v) return;
            // Only the newest blur load of this view may finish it.
            const auto* current = v->associated<std::shared_ptr<ui::ImageView>>(kBlurLoadKey);
            if (!current || *current != weakScratch.lock()) return;
            dropBlurLoad(*v);
            if (!result.image) return;  // keep what the view shows
            if (auto blurred = ImageExtension::blurImage(result.image, kHeaderBlurLevel))
                v->setImage(blurred);
        });
}

}  // namespace shell
