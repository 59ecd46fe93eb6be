#pragma once

#include <memory>
#include <string>

namespace ui {

class Image;
class ImagePickerController;

// What the picker hands back when the user picked something.
struct ImagePickerMediaInfo {
    // ImagePickerController::kMediaTypeImage or kMediaTypeMovie.
    std::string mediaType;
    // The picture as cropped in the editor; null unless editing was allowed.
    std::shared_ptr<Image> editedImage;
    // The picture as taken or stored; null for a non-image.
    std::shared_ptr<Image> originalImage;
    // Where a picked movie lies; "" for images.
    std::string mediaUrl;
};

class ImagePickerDelegate {
public:
    virtual ~ImagePickerDelegate() = default;
    virtual void imagePickerDidFinishPicking(ImagePickerController& picker, const ImagePickerMediaInfo& info) = 0;
    // Without an override the picker dismisses itself.
    virtual void imagePickerDidCancel(ImagePickerController& picker);
};

}  // namespace ui
