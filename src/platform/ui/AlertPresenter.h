#pragma once

#include <memory>

#include "ui/ViewController.h"

namespace ui {

// Presents a custom view as a centred alert or a bottom sheet over the whole
// window, with a dimmed or clear background. The presenter is the handle
// callers keep to close it again (dismiss).
//
// It is presented from a screen in the custom style, so the presenting
// screen gets no appearance callbacks either way. The content keeps its own
// size, which it may set itself at any time: each layout pass only moves it
// (an alert centred, a sheet centred horizontally at the bottom edge). With
// closeOnBackgroundTap a tap that lands on the background, outside the
// content, dismisses the presenter (animated); taps inside the content are
// the content's own.
class AlertPresenter : public ViewController {
public:
    enum class Style { Alert, ActionSheet };
    enum class Backdrop { Dimmed, Clear };
    static constexpr double kDimmedAlpha = 0.4;

    static std::shared_ptr<AlertPresenter> make(std::shared_ptr<View> content, Style style = Style::Alert,
                                                bool closeOnBackgroundTap = false,
                                                Backdrop backdrop = Backdrop::Dimmed) {
        return foundation::Object::create<AlertPresenter>(std::move(content), style, closeOnBackgroundTap, backdrop);
    }
    AlertPresenter(std::shared_ptr<View> content, Style style, bool closeOnBackgroundTap, Backdrop backdrop);

    std::string className() const override { return "AlertPresenter"; }
    bool isKindOfClassNamed(std::string_view name) const override {
        return name == "AlertPresenter" || ViewController::isKindOfClassNamed(name);
    }

    const std::shared_ptr<View>& contentView() const { return content_; }
    Style style() const { return style_; }
    bool closesOnBackgroundTap() const { return closeOnBackgroundTap_; }
    void setCloseOnBackgroundTap(bool on) { closeOnBackgroundTap_ = on; }
    Backdrop backdrop() const { return backdrop_; }
    void setBackdrop(Backdrop backdrop);
    // Whether the last present asked for an animation.
    bool presentedAnimated() const { return presentedAnimated_; }

    // presentViewController on `from`, in the custom style.
    void present(const std::shared_ptr<ViewController>& from, bool animated, Completion completion = {});
    // presentWhenFree on `from`, in the custom style: shown now, or once what
    // `from`'s host presents has been dismissed (dismiss() drops it unseen).
    void presentWhenFree(const std::shared_ptr<ViewController>& from, bool animated, Completion completion = {});
    void dismiss(bool animated, Completion completion = {});
    // As a user's tap on the background: dismisses when allowed; returns
    // whether it did.
    bool tapBackground();

    void loadView() override;
    void viewWillLayoutSubviews() override;
    void touchesEnded(const TouchSet& touches) override;

private:
    void placeContent();

    std::shared_ptr<View> content_;
    Style style_;
    bool closeOnBackgroundTap_;
    Backdrop backdrop_;
    bool presentedAnimated_ = false;
};

}  // namespace ui
