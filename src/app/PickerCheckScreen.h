#pragma once

#include <memory>

#include "shell/MissingScreen.h"
#include "ui/ImagePickerDelegate.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace app {

// The running app's place for the Mine tab until that tab is built (it stands in for it as
// shell::MissingScreen does): the one screen that picks a picture today, so that the photo
// picker and the console's `pick` can be seen at work. "从相册中选择" (#pickPictureButton)
// presents the photo picker; the chosen picture shows in #pickedPicture and its size in
// #pickedSize ("已选择 W x H"); a cancelled pick says "没有选择图片".
class PickerCheckScreen : public shell::MissingScreen, public ui::ImagePickerDelegate {
public:
    static constexpr const char* kTitle = "选择图片";
    static constexpr const char* kPickTitle = "从相册中选择";
    static constexpr const char* kNothingYet = "还没有选择图片";
    static constexpr const char* kCancelled = "没有选择图片";

    static std::shared_ptr<PickerCheckScreen> make() { return foundation::Object::create<PickerCheckScreen>(); }
    PickerCheckScreen();

    void initUIView() override;

    void imagePickerDidFinishPicking(ui::ImagePickerController& picker, const ui::ImagePickerMediaInfo& info) override;
    void imagePickerDidCancel(ui::ImagePickerController& picker) override;

    const std::shared_ptr<ui::ImageView>& picture() const { return picture_; }
    const std::shared_ptr<ui::Label>& sizeLabel() const { return sizeLabel_; }

private:
    void choose();

    std::shared_ptr<ui::Button> pickButton_;
    std::shared_ptr<ui::ImageView> picture_;
    std::shared_ptr<ui::Label> sizeLabel_;
};

}  // namespace app
