#pragma once

#include <functional>
#include <memory>

#include "models/live/StartLiveRequestModel.h"
#include "ui/ScrollView.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace live {

class LivingInfoView;

// The pre-live form over the camera preview: a close button, the card (LivingInfoView), the
// check of the broadcast agreement and "开始直播". Start asks the card for its request and,
// when the card answers one, hands it over with `source` "1" and whether the agreement is
// ticked (an unticked agreement does not stop the start: the server decides).
//
// Sized to the screen (S its width): close 23 x 23 at (S - 38, 30); the card 295 x 354 centred
// at y 68; the check 16 x 16 at (43, card bottom + 50) with its text beside it; the start
// button (15, text bottom + 30), S - 30 x 43; content ending 20 below it. Main thread only.
class StartLivingView : public ui::ScrollView {
    QV_VIEW_CLASS(StartLivingView, ui::ScrollView)

public:
    using CloseBlock = std::function<void()>;
    using BeginBlock = std::function<void(const StartLiveRequestModel&)>;

    static constexpr double kCloseSide = 23;
    static constexpr double kCloseTop = 30;
    static constexpr double kCloseRight = 15;
    static constexpr double kCardGap = 15;
    static constexpr double kCheckX = 43;
    static constexpr double kCheckSide = 16;
    static constexpr double kCheckGap = 50;
    static constexpr double kAgreementGap = 15;
    static constexpr double kAgreementHeight = 30;
    static constexpr double kStartInset = 15;
    static constexpr double kStartGap = 30;
    static constexpr double kStartHeight = 43;
    static constexpr double kStartCornerRadius = 5;
    static constexpr double kStartBorderWidth = 1.5;
    static constexpr double kContentEndGap = 20;
    static constexpr const char* kCloseImage = "multiply";
    static constexpr const char* kCheckedImage = "FeedBackSelect";
    static constexpr const char* kUncheckedImage = "FeedBackNoSelect";
    static constexpr const char* kAgreementText = "同意Quenvox平台直播协议";
    static constexpr const char* kAgreementColor = "9c9c9c";
    static constexpr const char* kStartTitle = "开始直播";
    static constexpr const char* kSource = "1";

    static std::shared_ptr<StartLivingView> make(const ui::Rect& frame) {
        return foundation::Object::create<StartLivingView>(frame);
    }
    explicit StartLivingView(const ui::Rect& frame = {});
    ~StartLivingView() override;

    // Stores the two callbacks.
    void closeLiveNoti(CloseBlock closeBlock, BeginBlock beginBlock);

    const std::shared_ptr<LivingInfoView>& infoView() const { return infoView_; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<ui::Button>& startButton() const { return startButton_; }
    const std::shared_ptr<ui::ImageView>& agreeImageView() const { return agreeImageView_; }
    const std::shared_ptr<ui::Label>& agreementLabel() const { return agreementLabel_; }
    bool agree() const { return agree_; }

    void closeLiving();
    void beginLive();
    // The check mark or its text was tapped.
    void changeImage();

protected:
    void didCreate() override;

private:
    CloseBlock closeLiveBlock_;
    BeginBlock beginLiveBlock_;
    std::shared_ptr<ui::Button> closeButton_;
    std::shared_ptr<LivingInfoView> infoView_;
    std::shared_ptr<ui::ImageView> agreeImageView_;
    std::shared_ptr<ui::Label> agreementLabel_;
    std::shared_ptr<ui::Button> startButton_;
    bool agree_ = true;
};

}  // namespace live
