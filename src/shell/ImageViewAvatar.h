#pragma once

#include <memory>
#include <string>

namespace ui {
class ImageView;
}

namespace shell {

// Avatars: images loaded from an address into an image view through the app's image loader
// (AppImageLoader, with its memory and disk caches). Main loop only.
//
// Each call replaces whatever the view was still loading, so a late reply for an older
// address never overwrites a newer one.
class ImageViewAvatar {
public:
    ImageViewAvatar() = delete;

    // The image shown while an avatar loads, and instead of one that cannot be loaded.
    static constexpr const char* kPlaceholderName = "defaultManIcon";
    // Blur level of setHeaderBlur.
    static constexpr double kHeaderBlurLevel = 0.8;

    // Round avatar: the view clips to its bounds with a corner radius of half its width, now and
    // after every later change of its size (a view configured before layout sized it ends up
    // round too); the placeholder shows until the image arrives, and stays when it cannot be
    // loaded.
    static void setHeader(const std::shared_ptr<ui::ImageView>& view, const std::string& url);
    // The view back to a plain image view, as a reused cell needs it: the load still running
    // for it is cancelled (its image never lands), it is no longer kept round (no corner
    // radius, no clipping) and it shows no image.
    static void clear(const std::shared_ptr<ui::ImageView>& view);
    // The same without rounding.
    static void setHeaderNoCircle(const std::shared_ptr<ui::ImageView>& view,
                                  const std::string& url);
    // Downloads the image and shows it blurred (ImageExtension::blurImage at 0.8). The view
    // keeps what it shows during the download, and after a failed one.
    static void setHeaderBlur(const std::shared_ptr<ui::ImageView>& view, const std::string& url);
};

}  // namespace shell
