/*
 * Implements the picker's process-wide source availability and the user-side actions that build
 * media info and hand it to the delegate. Overrides live in a static map; a type missing from it
 * falls back to the default, where only the camera is unavailable. Each action asserts it runs on
 * the main thread and holds a strong reference to the picker across the delegate call.
 */
#include "ui/ImagePickerController.h"

#include <map>
#include <utility>

#include "foundation/RunLoop.h"

namespace ui {

namespace {

std::map<ImagePickerController::SourceType, bool>& availability() {
    static std::map<ImagePickerController::SourceType, bool> table;
    return table;
}

bool defaultAvailability(ImagePickerController::SourceType type) {
    return type != ImagePickerController::SourceType::Camera;
}

}  // namespace

void ImagePickerDelegate::imagePickerDidCancel(ImagePickerController& picker) {
    picker.dismissViewController(true);
}

ImagePickerController::ImagePickerController() = default;

bool ImagePickerController::isSourceTypeAvailable(SourceType type) {
    // For example, after setSourceTypeAvailable(Camera, true) the camera reads as available until
    // resetSourceAvailability() clears the map.
    auto it = availability().find(type);
    return it != availability().end() ? it->second : defaultAvailability(type);
}

void ImagePickerController::setSourceTypeAvailable(SourceType type, bool available) {
    availability()[type] = available;
}

void ImagePickerController::resetSourceAvailability() {
    availability().clear();
}

void ImagePickerController::finishWithImage(std::shared_ptr<Image> original, std::shared_ptr<Image> edited) {
    QV_ASSERT_MAIN();
    ImagePickerMediaInfo info;
    info.mediaType = kMediaTypeImage;
    // Without editing, editedImage stays null even when `edited` is given.
    if (allowsEditing_) info.editedImage = edited ? std::move(edited) : original;
    info.originalImage = std::move(original);
    // Keep the picker alive while its delegate dismisses it.
    auto self = std::static_pointer_cast<ImagePickerController>(shared_from_this());
    // With no delegate, the pick is not reported and the picker stays presented.
    if (delegate_) delegate_->imagePickerDidFinishPicking(*this, info);
}

void ImagePickerController::finishWithNonImage(std::string mediaType, std::string url) {
    QV_ASSERT_MAIN();
    ImagePickerMediaInfo info;
    info.mediaType = std::move(mediaType);
    info.mediaUrl = std::move(url);
    auto self = std::static_pointer_cast<ImagePickerController>(shared_from_this());
    if (delegate_) delegate_->imagePickerDidFinishPicking(*this, info);
}

void ImagePickerController::cancel() {
    QV_ASSERT_MAIN();
    auto self = std::static_pointer_cast<ImagePickerController>(shared_from_this());
    // Without a delegate, cancel still dismisses the picker, just as the default delegate hook
    // does.
    if (delegate_) {
        delegate_->imagePickerDidCancel(*this);
    } else {
        dismissViewController(true);
    }
}

}  // namespace ui
