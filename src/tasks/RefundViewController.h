#pragma once

// RefundViewController ("退款申请"): a viewer asks for the refund of an order whose show took
// place: a reason of at most 100 UTF-16 units and up to three pictures, each uploaded to the
// cloud store right after it is picked; the request ("/confined/reqRefund") carries the
// pictures' public addresses. The viewer's order list pushes it with the order's taskId and
// reward (shown as given, in the theme colour).
//
// The reason: after each edit a text longer than 100 units is cut back to its first 100
// (foundation::Utf16::prefix, so a character above U+FFFF is never split in two), and the
// counter shows "<length>/100" of the text that stays.
//
// Pictures: a tap on the picture area with three chosen toasts "最多添加三张图片"; otherwise it
// ends editing and opens the source sheet (widgets::RLKAlertView, the screen its target:
// "拍照" takePhoto, "从相册中选择" getPhotoLib, "取消" cancel) as a bottom sheet a background tap
// closes. Each choice closes the sheet; the camera needs the camera ("设备不支持相机"), the
// library the photo library or else the saved-photos album ("设备不支持相册或者图库"), and
// opens the picker on whichever of the two is there, images only. A pick that brings no image
// toasts "没有获取到照片"; the picker closes either way. An image is encoded as JPEG at quality
// 1.0 and uploaded (type 0) under the waiting overlay; its address joins imageUrls and the
// strip shows every chosen picture again, 100 x 100 at x = g + (g + 100) i with g =
// (screen width - 300) / 4. A failed upload toasts "图片上传失败" and drops that picture; the
// strip keeps what it showed.
//
// Sending: under the waiting overlay, with taskId, memo = the reason as typed (an empty one as
// "") and imgUrls only when a picture went up. Success toasts "申请成功,等待工作人员处理" and
// disables the button for good (light grey); a failure toasts its text and leaves everything
// as it was, so the viewer may send again. The request and the uploads are not registered:
// what the user sent goes through even when the screen is left; their replies then change
// nothing.
//
// The view comes from the interface layout "RefundViewController" (outlets QValueLabel,
// textView, textLengthLabel, postImageView, imagesView, submitButton, each also its view's
// accessibility id).
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "shell/LayoutScreen.h"
#include "ui/ImagePickerController.h"
#include "ui/ImagePickerDelegate.h"
#include "ui/TextViewDelegate.h"
#include "widgets/RLKAlertTarget.h"

namespace ui {
class AlertPresenter;
class Button;
class Image;
class Label;
class TextView;
class View;
}  // namespace ui

namespace tasks {

class RefundViewController : public shell::LayoutScreen<RefundViewController>,
                             public ui::TextViewDelegate,
                             public ui::ImagePickerDelegate,
                             public widgets::RLKAlertTarget {
    QV_VIEW_CLASS(RefundViewController, shell::BaseViewController)

public:
    static constexpr const char* kClassName = "RefundViewController";
    static constexpr const char* kLayoutName = "RefundViewController";
    static constexpr const char* kTitle = "退款申请";
    static constexpr const char* kPlaceholder = "请输入退款原因";
    static constexpr std::size_t kReasonLimit = 100;
    static constexpr const char* kLengthFormat = "%zd/100";
    static constexpr std::size_t kPictureLimit = 3;
    static constexpr double kPictureSide = 100;
    static constexpr double kJpegQuality = 1.0;
    static constexpr std::int64_t kUploadType = 0;
    static constexpr double kCornerRadius = 5;
    static constexpr const char* kPictureAreaBorder = "9c9c9c";
    // The sheet.
    static constexpr const char* kTakePhotoTitle = "拍照";
    static constexpr const char* kPhotoLibraryTitle = "从相册中选择";
    static constexpr const char* kCancelTitle = "取消";
    // Toasts.
    static constexpr const char* kTooManyText = "最多添加三张图片";
    static constexpr const char* kNoCameraText = "设备不支持相机";
    static constexpr const char* kNoLibraryText = "设备不支持相册或者图库";
    static constexpr const char* kNoPictureText = "没有获取到照片";
    static constexpr const char* kUploadFailedText = "图片上传失败";
    static constexpr const char* kSentText = "申请成功,等待工作人员处理";

    static std::shared_ptr<RefundViewController> initWithTaskId(const std::string& taskId, const std::string& qValue) {
        return foundation::Object::create<RefundViewController>(taskId, qValue);
    }
    RefundViewController(std::string taskId, std::string qValue);

    static void registerLayout();
    static ui::Color backgroundColor();
    // Where picture `index` lies in the strip of a screen `width` wide.
    static ui::Rect pictureFrame(std::size_t index, double width);

    const std::string& taskId() const { return taskId_; }
    const std::string& qValue() const { return qValue_; }
    std::shared_ptr<ui::Label> QValueLabel() const;
    std::shared_ptr<ui::TextView> textView() const;
    std::shared_ptr<ui::Label> textLengthLabel() const;
    std::shared_ptr<ui::View> postImageView() const;
    std::shared_ptr<ui::View> imagesView() const;
    std::shared_ptr<ui::Button> submitButton() const;
    // The picture-source sheet last presented; null before the first.
    const std::shared_ptr<ui::AlertPresenter>& alertController() const { return alertController_; }
    const std::vector<std::shared_ptr<ui::Image>>& selectImages() const { return selectImages_; }
    const std::vector<std::string>& imageUrls() const { return imageUrls_; }

    // --- actions
    void submitButtonAction();
    void postImageAction();
    // The sheet's operations.
    void takePhoto();
    void getPhotoLib();
    void cancel();
    const Actions& alertActions() const override { return actions_; }

    void initUIView() override;
    void touchesBegan(const ui::TouchSet& touches) override;

    // --- text view and picker delegates
    void textViewDidChange(ui::TextView& textView) override;
    void imagePickerDidFinishPicking(ui::ImagePickerController& picker, const ui::ImagePickerMediaInfo& info) override;

protected:
    void didCreate() override;
    void teardown() override;

private:
    void dismissSheet();
    void presentPicker(ui::ImagePickerController::SourceType source);
    void refreshImages();
    void onUploaded(const std::shared_ptr<ui::Image>& picture, const std::string& url);
    void onUploadFailed(const std::shared_ptr<ui::Image>& picture);
    void layoutPictures();
    void onSent();
    void onSendFailed(const std::optional<std::string>& msg);

    std::string taskId_;
    std::string qValue_;
    std::shared_ptr<ui::AlertPresenter> alertController_;
    std::weak_ptr<ui::ImagePickerController> picker_;
    std::vector<std::shared_ptr<ui::Image>> selectImages_;
    std::vector<std::string> imageUrls_;
    Actions actions_;
};

}  // namespace tasks
