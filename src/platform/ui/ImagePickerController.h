#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/ImagePickerDelegate.h"
#include "ui/ViewController.h"

namespace ui {

// Stand-in for the platform's photo picker (camera, photo library, saved
// photos album). Presented like any screen; the user's side is played by
// tests (or a developer menu) through finishWithImage, finishWithNonImage
// and cancel, which call the delegate on the main loop at once.
//
// Source availability is a process-wide table: by default the camera is not
// available (no camera on this machine) and the library and album are;
// tests change it with setSourceTypeAvailable.
class ImagePickerController : public ViewController {
    QV_VIEW_CLASS(ImagePickerController, ViewController)
public:
    enum class SourceType { PhotoLibrary, Camera, SavedPhotosAlbum };
    static constexpr const char* kMediaTypeImage = "public.image";
    static constexpr const char* kMediaTypeMovie = "public.movie";

    static std::shared_ptr<ImagePickerController> make() {
        return foundation::Object::create<ImagePickerController>();
    }
    ImagePickerController();

    static bool isSourceTypeAvailable(SourceType type);
    static void setSourceTypeAvailable(SourceType type, bool available);
    // Back to the defaults above.
    static void resetSourceAvailability();

    SourceType sourceType() const { return sourceType_; }
    void setSourceType(SourceType type) { sourceType_ = type; }
    // Media types offered; images only by default.
    const std::vector<std::string>& mediaTypes() const { return mediaTypes_; }
    void setMediaTypes(std::vector<std::string> types) { mediaTypes_ = std::move(types); }
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool on) { allowsEditing_ = on; }

    // Weak: the delegate (usually the presenting screen) owns the picker.
    ImagePickerDelegate* delegate() const { return delegate_; }
    void setDelegate(ImagePickerDelegate* delegate) { delegate_ = delegate; }

    // --- the user's side
    // Picks `original`; when editing is allowed the edited image is `edited`
    // (the original itself when none is given), else there is none.
    void finishWithImage(std::shared_ptr<Image> original, std::shared_ptr<Image> edited = nullptr);
    // Picks something that is not an image (a movie at `url`).
    void finishWithNonImage(std::string mediaType = kMediaTypeMovie, std::string url = {});
    void cancel();

private:
    SourceType sourceType_ = SourceType::PhotoLibrary;
    std::vector<std::string> mediaTypes_{kMediaTypeImage};
    bool allowsEditing_ = false;
    ImagePickerDelegate* delegate_ = nullptr;
};

}  // namespace ui
