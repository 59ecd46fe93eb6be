/*
 * Builds and runs the refund-request screen. registerLayout describes the views under kLayoutName,
 * and initUIView styles them, sets the reason delegate and adds the tap on the picture area. After
 * that, the screen reacts to edits, the picture-source sheet, the image picker, uploads and the
 * send. Chosen pictures are kept in selectImages_ and their uploaded addresses in imageUrls_. Each
 * pick appends to selectImages_ and uploads only the newest picture. A successful upload appends
 * its address and lays out the strip again; a failed one removes that picture. submitButtonAction
 * sends taskId_, the reason text and imageUrls_ as they stand at that moment.
 */
#include "tasks/RefundViewController.h"

#include <algorithm>
#include <utility>

#include "api/WebClient.h"
#include "foundation/Format.h"
#include "foundation/Utf16.h"
#include "shell/ColorHex.h"
#include "shell/TextViewPlaceholder.h"
#include "shell/ViewFrameChange.h"
#include "tasks/TaskLayout.h"
#include "ui/AlertPresenter.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutRegistry.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextView.h"
#include "widgets/RLKAlertView.h"

namespace tasks {

namespace {

// Vertical offsets from the root's top, each derived from the rows above it. The reason box at 92
// is the caption top 66 plus its height 20 plus 6. The counter at 206 is 92 plus 110 plus 4. The
// strip at 328 is the post top 258 plus 60 plus 10. The submit button at 448 is 328 plus the
// picture side 100 plus 20.
constexpr double kRefundMargin = 15;
constexpr double kAmountTop = 10;
constexpr double kAmountHeight = 44;
constexpr double kReasonCaptionTop = 66;
constexpr double kReasonTop = 92;
constexpr double kReasonHeight = 110;
constexpr double kCounterTop = 206;
constexpr double kPictureCaptionTop = 232;
constexpr double kPostTop = 258;
constexpr double kPostSide = 60;
constexpr double kStripTop = 328;
constexpr double kSubmitTop = 448;
constexpr double kSubmitHeight = 44;

// A caption of the layout.
std::shared_ptr<ui::Label> caption(const ui::Rect& frame, const std::string& text, double size, const ui::Color& colour,
                                   ui::TextAlignment alignment = ui::TextAlignment::Left) {
    auto label = TaskLayout::label(frame, size, colour, alignment);
    label->setText(text);
    return label;
}

}  // namespace

RefundViewController::RefundViewController(std::string taskId, std::string qValue)
    : taskId_(std::move(taskId)), qValue_(std::move(qValue)) {}

void RefundViewController::didCreate() {
    shell::BaseViewController::didCreate();
    // These names must match the operation names that postImageAction gives the sheet. The sheet's
    // target looks them up through alertActions.
    actions_ = {{"takePhoto", weakly(&RefundViewController::takePhoto)},
                {"getPhotoLib", weakly(&RefundViewController::getPhotoLib)},
                {"cancel", weakly(&RefundViewController::cancel)}};
    // The layout attaches this same action name to the submit button in registerLayout, so the two
    // strings must stay equal.
    defineAction("submitButtonAction:", [this](ui::Control&) { submitButtonAction(); });
}

void RefundViewController::teardown() {
    // The picker keeps a plain pointer to its delegate.
    if (auto picker = picker_.lock(); picker && picker->delegate() == this) picker->setDelegate(nullptr);
    // The delegate is cleared before the base teardown, and only while it still points at this
    // screen, so a delegate set by any other owner is left alone.
    shell::LayoutScreen<RefundViewController>::teardown();
}

ui::Color RefundViewController::backgroundColor() { return ui::Color::rgb(0.9569, 0.9608, 0.9647); }

ui::Rect RefundViewController::pictureFrame(std::size_t index, double width) {
    // The three pictures and four equal gaps fill the width. For a width of 375, the gap is (375 -
    // 300) / 4 = 18.75, so x is 18.75, 137.5 and 256.25 for indices 0 to 2. y is 0 because the
    // frame is relative to the strip.
    const double gap = (width - kPictureLimit * kPictureSide) / (kPictureLimit + 1);
    return {gap + (gap + kPictureSide) * static_cast<double>(index), 0, kPictureSide, kPictureSide};
}

void RefundViewController::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        // The main screen's bounds are read inside the builder, so every width follows the screen
        // at the time the layout is built.
        const auto bounds = ui::Screen::main().bounds();
        const double width = bounds.width();
        const auto dark = shell::ColorHex::hexStringToColor("282828");
        const auto grey = shell::ColorHex::hexStringToColor("9C9C9C");
        auto root = b.topLevel(ui::View::make(bounds));

        auto amount = ui::View::make(ui::Rect{0, kAmountTop, width, kAmountHeight});
        amount->setBackgroundColor(ui::Color::white());
        amount->addSubview(caption({kRefundMargin, 0, 80, kAmountHeight}, "订单奖励：", 15, dark));
        auto value = TaskLayout::label({kRefundMargin + 80, 0, width - 2 * kRefundMargin - 80, kAmountHeight}, 15, dark);
        // The value label is named within the amount row; the other outlets are named within the
        // root at 275.
        b.outletSubviews(nullptr, *amount, {{"QValueLabel", value}});
        root->addSubview(amount);

        root->addSubview(caption({kRefundMargin, kReasonCaptionTop, width - 2 * kRefundMargin, 20}, "退款原因", 14, dark));
        auto reason = ui::TextView::make(ui::Rect{kRefundMargin, kReasonTop, width - 2 * kRefundMargin, kReasonHeight});
        reason->setFont(ui::Font::systemFont(14));
        reason->setBackgroundColor(ui::Color::white());
        reason->layer()->setCornerRadius(kCornerRadius);
        // The counter starts at "0/100", which matches kLengthFormat for an empty reason.
        auto counter = caption({kRefundMargin, kCounterTop, width - 2 * kRefundMargin, 16}, "0/100", 12, grey,
                               ui::TextAlignment::Right);
        root->addSubview(
            caption({kRefundMargin, kPictureCaptionTop, width - 2 * kRefundMargin, 20}, "上传凭证（最多三张）", 14, dark));

        // The picture area: a bordered square with a "+"; the strip of chosen pictures below it.
        auto post = ui::View::make(ui::Rect{kRefundMargin, kPostTop, kPostSide, kPostSide});
        post->setBackgroundColor(ui::Color::white());
        auto plus = caption({0, 0, kPostSide, kPostSide}, "+", 30, grey, ui::TextAlignment::Center);
        // With interaction off, a tap on the "+" falls through to the post view and its tap
        // recognizer, which is added in initUIView.
        plus->setUserInteractionEnabled(false);
        post->addSubview(plus);
        // The strip spans the full width from x 0, so the gaps in pictureFrame are measured from
        // the screen edges. Its height equals one picture side.
        auto strip = ui::View::make(ui::Rect{0, kStripTop, width, kPictureSide});

        auto submit = ui::Button::make(ui::Button::Type::Custom,
                                       ui::Rect{kRefundMargin, kSubmitTop, width - 2 * kRefundMargin, kSubmitHeight});
        submit->setTitle(std::string("提交申请"));
        submit->setTitleColor(ui::Color::white());
        submit->titleLabel()->setFont(ui::Font::systemFont(16));
        submit->setBackgroundColor(shell::BaseViewController::themeColor());
        b.outletSubviews(nullptr, *root,
                         {{"textView", reason},
                          {"textLengthLabel", counter},
                          {"postImageView", post},
                          {"imagesView", strip},
                          {"submitButton", submit}});
        b.action(submit, ui::ControlEvent::TouchUpInside, "submitButtonAction:");
    });
}

// Each accessor looks up its view by outlet name. Callers check each result for null before using
// it.
std::shared_ptr<ui::Label> RefundViewController::QValueLabel() const { return outlet<ui::Label>("QValueLabel"); }
std::shared_ptr<ui::TextView> RefundViewController::textView() const { return outlet<ui::TextView>("textView"); }
std::shared_ptr<ui::Label> RefundViewController::textLengthLabel() const { return outlet<ui::Label>("textLengthLabel"); }
std::shared_ptr<ui::View> RefundViewController::postImageView() const { return outlet<ui::View>("postImageView"); }
std::shared_ptr<ui::View> RefundViewController::imagesView() const { return outlet<ui::View>("imagesView"); }
std::shared_ptr<ui::Button> RefundViewController::submitButton() const { return outlet<ui::Button>("submitButton"); }

// --- setting up -----------------------------------------------------------------------------

void RefundViewController::initUIView() {
    navigationItem()->setTitle(kTitle);
    if (auto reason = textView()) {
        shell::TextViewPlaceholder::setPlaceholder(*reason, kPlaceholder);
        // The delegate is a weak pointer, so the text view does not keep the screen alive. Every
        // edit then reaches textViewDidChange.
        reason->setDelegate(weakSelf<RefundViewController>());
    }
    if (auto post = postImageView()) {
        // Interaction is turned on so that the plain view takes the tap recognizer's touches.
        post->setUserInteractionEnabled(true);
        auto self = weakSelf<RefundViewController>();
        // The recognizer captures only a weak pointer, so a tap that arrives after the screen is
        // gone does nothing.
        post->addGestureRecognizer(ui::TapGestureRecognizer::make([self](ui::GestureRecognizer&) {
            if (auto screen = self.lock()) screen->postImageAction();
        }));
        post->layer()->setCornerRadius(kCornerRadius);
        post->layer()->setBorderWidth(1);
        post->layer()->setBorderColor(shell::ColorHex::hexStringToColor(kPictureAreaBorder));
    }
    if (auto submit = submitButton()) {
        submit->layer()->setCornerRadius(kCornerRadius);
        submit->layer()->setBorderWidth(0);
    }
    view()->setBackgroundColor(backgroundColor());
    if (auto label = QValueLabel()) {
        // The reward is shown exactly as it was given to the constructor.
        label->setText(qValue_);
        label->setTextColor(themeColor());
    }
}

void RefundViewController::touchesBegan(const ui::TouchSet&) {
    // Only touches no control took arrive here.
    if (auto v = viewIfLoaded()) v->endEditing(true);
}

// --- the reason -----------------------------------------------------------------------------

void RefundViewController::textViewDidChange(ui::TextView& reason) {
    // Length is counted in UTF-16 units. Pasting 105 units keeps the first 100, and the counter
    // then reads "100/100".
    if (foundation::Utf16::length(reason.text()) > kReasonLimit) {
        reason.setText(foundation::Utf16::prefix(reason.text(), kReasonLimit));
    }
    if (auto counter = textLengthLabel()) {
        // The count is taken after any cut, so the counter never shows more than 100.
        counter->setText(foundation::Format::format(kLengthFormat, foundation::Utf16::length(reason.text())));
    }
}

// --- pictures -------------------------------------------------------------------------------

void RefundViewController::postImageAction() {
    // The limit counts every selected picture, including one whose upload is still running. With
    // three selected, the screen toasts and opens nothing.
    if (selectImages_.size() >= kPictureLimit) {
        showFailure(std::string(kTooManyText));
        return;
    }
    // Editing ends before the sheet appears, so the reason field gives up focus first.
    view()->endEditing(true);
    // Titles and operation names are in the same order, which pairs each button with its entry in
    // actions_.
    auto sheet = widgets::RLKAlertView::alertViewWithTitles(
        {kTakePhotoTitle, kPhotoLibraryTitle, kCancelTitle},
        {weakSelf<RefundViewController>(), {"takePhoto", "getPhotoLib", "cancel"}}, widgets::RLKAlertView::kSheet);
    // The sheet is kept so that dismissSheet can close it. Each tap on the picture area replaces
    // the previous sheet.
    alertController_ = ui::AlertPresenter::make(sheet, ui::AlertPresenter::Style::ActionSheet, true);
    alertController_->present(sharedSelf<RefundViewController>(), true);
}

void RefundViewController::dismissSheet() {
    // Before the first sheet, alertController_ is null and this does nothing.
    if (alertController_) alertController_->dismiss(true);
}

void RefundViewController::takePhoto() {
    // Each sheet operation closes the sheet before doing anything else.
    dismissSheet();
    using Source = ui::ImagePickerController::SourceType;
    if (!ui::ImagePickerController::isSourceTypeAvailable(Source::Camera)) {
        showFailure(std::string(kNoCameraText));
        return;
    }
    presentPicker(Source::Camera);
}

void RefundViewController::getPhotoLib() {
    dismissSheet();
    using Source = ui::ImagePickerController::SourceType;
    // The picker opens only on a source that is there.
    if (ui::ImagePickerController::isSourceTypeAvailable(Source::PhotoLibrary)) {
        // The photo library is tried first and the saved-photos album second.
        presentPicker(Source::PhotoLibrary);
    } else if (ui::ImagePickerController::isSourceTypeAvailable(Source::SavedPhotosAlbum)) {
        presentPicker(Source::SavedPhotosAlbum);
    } else {
        showFailure(std::string(kNoLibraryText));
    }
}

void RefundViewController::cancel() { dismissSheet(); }

void RefundViewController::presentPicker(ui::ImagePickerController::SourceType source) {
    auto picker = ui::ImagePickerController::make();
    picker->setSourceType(source);
    picker->setMediaTypes({ui::ImagePickerController::kMediaTypeImage});
    // The picker holds a plain pointer to this screen; teardown clears it through picker_.
    picker->setDelegate(this);
    // picker_ is weak, so the screen does not keep the picker alive after the picker is dismissed.
    picker_ = picker;
    presentViewController(picker, true);
}

void RefundViewController::imagePickerDidFinishPicking(ui::ImagePickerController& picker,
                                                       const ui::ImagePickerMediaInfo& info) {
    std::shared_ptr<ui::Image> image;
    if (info.mediaType == ui::ImagePickerController::kMediaTypeImage) {
        // The edited image is used only when the picker allows editing. Any other media type
        // leaves image null and leads to the toast below.
        image = picker.allowsEditing() ? info.editedImage : info.originalImage;
    }
    // The picker is dismissed before the image is checked, so it closes whether or not an image
    // came back.
    picker.dismissViewController(true);
    if (!image) {
        showFailure(std::string(kNoPictureText));
        return;
    }
    // The picture is appended before its upload, so for a while selectImages_ can hold one more
    // picture than imageUrls_ has addresses.
    selectImages_.push_back(image);
    refreshImages();
}

void RefundViewController::refreshImages() {
    // Only the newest picture, the one at back(), is uploaded.
    if (selectImages_.empty()) return;
    showWaiting();
    auto picture = selectImages_.back();
    // The JPEG bytes are copied into the text the client takes as the upload body.
    const auto bytes = picture->jpegData(kJpegQuality);
    auto self = weakSelf<RefundViewController>();
    // The picture travels with both callbacks, so the failure handler can find it again by
    // pointer.
    api::WebClient::sharedClient().uploadData(
        std::string(bytes.begin(), bytes.end()), kUploadType, {},
        weakly(&RefundViewController::onUploaded, picture),
        [self, picture](const std::optional<std::string>&) {
            if (auto screen = self.lock()) screen->onUploadFailed(picture);
        });
}

void RefundViewController::onUploaded(const std::shared_ptr<ui::Image>&, const std::string& url) {
    hideWaiting();
    // Only a successful upload adds an address and redraws the strip.
    imageUrls_.push_back(url);
    layoutPictures();
}

void RefundViewController::onUploadFailed(const std::shared_ptr<ui::Image>& picture) {
    showFailure(std::string(kUploadFailedText));
    hideWaiting();
    // The picture that did not go up (the newest: one upload runs at a time).
    const auto it = std::find(selectImages_.rbegin(), selectImages_.rend(), picture);
    // std::next(it).base() converts the reverse iterator into a forward one at the same element.
    // The strip is not laid out again here, so it keeps showing what it showed before.
    if (it != selectImages_.rend()) selectImages_.erase(std::next(it).base());
}

void RefundViewController::layoutPictures() {
    auto strip = imagesView();
    if (!strip) return;
    // All thumbnails are removed and rebuilt, one per selected picture, with accessibility ids
    // refundPicture0 to refundPicture2.
    shell::ViewFrameChange::removeAllSubViews(*strip);
    const double width = ui::Screen::main().size().width;
    for (std::size_t i = 0; i < selectImages_.size(); ++i) {
        auto picture = ui::ImageView::make(pictureFrame(i, width));
        picture->setImage(selectImages_[i]);
        picture->setAccessibilityIdentifier("refundPicture" + std::to_string(i));
        strip->addSubview(picture);
    }
}

// --- sending --------------------------------------------------------------------------------

void RefundViewController::submitButtonAction() {
    showWaiting();
    auto reason = textView();
    // If the text view is missing, an empty reason is sent.
    api::WebClient::sharedClient().reqRefund(
        taskId_, reason ? reason->text() : std::string(), imageUrls_,
        weakly(&RefundViewController::onSent),
        weakly(&RefundViewController::onSendFailed));
}

void RefundViewController::onSent() {
    hideWaiting();
    showSuccess(std::string(kSentText));
    if (auto submit = submitButton()) {
        // The button is disabled and greyed after success, so the same request cannot be sent
        // again through it.
        submit->setEnabled(false);
        submit->setBackgroundColor(ui::Color::lightGray());
    }
}

void RefundViewController::onSendFailed(const std::optional<std::string>& msg) {
    // Nothing else is reset on failure, so the same reason and pictures can be sent again.
    hideWaiting();
    showFailure(msg);
}

}  // namespace tasks
