#pragma once

// MyFocusTitleView: the follow screen's title view, two rounded buttons side by side: "直播中"
// (livingBtn) at the left and "全部关注" (allAttentionBtn) 10 pt after it, each half the view's
// width less 10 and as high as the view, system font 15 on a clear background with a rounded
// border (ButtonExtension::addRimWithColor). A tap marks the tapped button (white border, the
// other's clear), then tells the delegate. "直播中" is marked while the view is made.
//
// Main thread only.

#include <functional>
#include <memory>

#include "ui/Button.h"
#include "ui/View.h"

namespace profile {

class MyFocusTitleView;

// Told about taps on the title view's buttons; held weakly.
class MyFocusTitleViewDelegate {
public:
    virtual ~MyFocusTitleViewDelegate() = default;

    // Optional: (the title view, the tapped button). Empty: taps only mark.
    std::function<void(MyFocusTitleView& view, ui::Button& button)> myFocusTitleViewBtnClick;
};

class MyFocusTitleView : public ui::View {
    QV_VIEW_CLASS(MyFocusTitleView, ui::View)

public:
    static constexpr const char* kLivingTitle = "直播中";
    static constexpr const char* kAllTitle = "全部关注";
    static constexpr double kFontSize = 15;
    static constexpr double kGap = 10;

    static std::shared_ptr<MyFocusTitleView> make(const ui::Rect& frame) {
        return foundation::Object::create<MyFocusTitleView>(frame);
    }
    explicit MyFocusTitleView(const ui::Rect& frame = {});

    const std::shared_ptr<ui::Button>& livingBtn() const { return livingBtn_; }
    const std::shared_ptr<ui::Button>& allAttentionBtn() const { return allAttentionBtn_; }

    std::shared_ptr<MyFocusTitleViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MyFocusTitleViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // A tap on either button.
    void btnClick(ui::Button& button);

protected:
    void didCreate() override;

private:
    std::shared_ptr<ui::Button> makeButton(const char* title, double x);

    std::shared_ptr<ui::Button> livingBtn_;
    std::shared_ptr<ui::Button> allAttentionBtn_;
    std::weak_ptr<MyFocusTitleViewDelegate> delegate_;
};

}  // namespace profile
