/*
 * Builds a check screen in the Mine tab's place. initUIView lays out a button, a picture and a
 * size label, each centred on the screen's width. choose presents the photo-library picker with
 * this screen as its delegate. The two delegate callbacks then set the label, and the picture when
 * there is one, before dismissing the picker.
 */
#include "app/PickerCheckScreen.h"

#include <cmath>

#include "foundation/Format.h"
#include "shell/BaseViewController.h"
#include "shell/ScreenRegistry.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImagePickerController.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace app {

PickerCheckScreen::PickerCheckScreen() : shell::MissingScreen(shell::ScreenRegistry::kMine) {}

void PickerCheckScreen::initUIView() {
    // The base screen sets itself up first, so the title and subviews below come after its own
    // setup.
    shell::MissingScreen::initUIView();
    setTitle(kTitle);
    const double width = ui::Screen::main().bounds().width();

    // Each piece is 200 points wide and centred: on a 375-point screen its x is (375 - 200) / 2 =
    // 87.5; the label instead spans the width less 20 on each side.
    pickButton_ = ui::Button::make(ui::Button::Type::Custom, {(width - 200) / 2, 40, 200, 44});
    pickButton_->setAccessibilityIdentifier("pickPictureButton");
    pickButton_->setTitle(std::string(kPickTitle));
    pickButton_->setTitleColor(ui::Color::white());
    pickButton_->setBackgroundColor(shell::BaseViewController::themeColor());
    pickButton_->layer()->setCornerRadius(5);
    pickButton_->addTarget(sharedSelf<PickerCheckScreen>(), &PickerCheckScreen::choose, ui::ControlEvent::TouchUpInside);
    view()->addSubview(pickButton_);

    picture_ = ui::ImageView::make({(width - 200) / 2, 110, 200, 200});
    picture_->setAccessibilityIdentifier("pickedPicture");
    picture_->setContentMode(ui::View::ContentMode::ScaleAspectFit);
    picture_->setBackgroundColor(ui::Color::white(0.94));
    view()->addSubview(picture_);

    sizeLabel_ = ui::Label::make({20, 325, width - 40, 20});
    sizeLabel_->setAccessibilityIdentifier("pickedSize");
    sizeLabel_->setTextAlignment(ui::TextAlignment::Center);
    sizeLabel_->setFont(ui::Font::systemFont(14));
    sizeLabel_->setTextColor(ui::Color::darkGray());
    sizeLabel_->setText(kNothingYet);
    view()->addSubview(sizeLabel_);
}

void PickerCheckScreen::choose() {
    auto picker = ui::ImagePickerController::make();
    picker->setSourceType(ui::ImagePickerController::SourceType::PhotoLibrary);
    // The picker answers through imagePickerDidFinishPicking or imagePickerDidCancel below.
    picker->setDelegate(this);
    presentViewController(picker, true);
}

void PickerCheckScreen::imagePickerDidFinishPicking(ui::ImagePickerController& picker,
                                                    const ui::ImagePickerMediaInfo& info) {
    // The edited picture is preferred, else the original; with neither, the label shows kCancelled
    // as a cancel does.
    const auto& image = info.editedImage ? info.editedImage : info.originalImage;
    if (image) {
        picture_->setImage(image);
        // The size is shown in pixels, points times the image's scale, rounded: a 100 x 50 point
        // image at scale 2 reads "已选择 200 x 100".
        const double scale = image->scale();
        sizeLabel_->setText(foundation::Format::format("已选择 %.0f x %.0f", std::round(image->size().width * scale),
                                                      std::round(image->size().height * scale)));
    } else {
        sizeLabel_->setText(kCancelled);
    }
    // The picker is dismissed on both paths, after the label is updated.
    picker.dismissViewController(true);
}

void PickerCheckScreen::imagePickerDidCancel(ui::ImagePickerController& picker) {
    sizeLabel_->setText(kCancelled);
    picker.dismissViewController(true);
}

}  // namespace app
