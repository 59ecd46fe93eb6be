#pragma once

#include <memory>
#include <string>

#include "ui/Label.h"
#include "ui/View.h"

namespace ui {

// A waiting overlay: a spinning indicator above a message, covering the view
// it is shown on. While shown it swallows every touch that lands on it:
// nothing beneath it, and no gesture recogniser of the view it covers or of
// that view's ancestors, receives the touch.
//
// showOnView adds it as the top subview of the given view (a hud without a
// frame of its own takes that view's bounds); showing it again elsewhere
// moves it; hide removes it (safe when not shown).
class LoadingHud : public View {
    QV_VIEW_CLASS(LoadingHud, View)
public:
    static constexpr const char* kDefaultText = "加载中";

    static std::shared_ptr<LoadingHud> make(const Rect& frame = {}, std::string text = kDefaultText) {
        return foundation::Object::create<LoadingHud>(frame, std::move(text));
    }
    LoadingHud(const Rect& frame, std::string text);

    const std::string& text() const { return label_->text(); }
    void setText(std::string text);
    Color textColor() const { return label_->textColor(); }
    void setTextColor(const Color& color) { label_->setTextColor(color); }
    Color indicatorColor() const { return indicatorColor_; }
    void setIndicatorColor(const Color& color);
    // The appearance animation kind (0: fade); recorded.
    int animationType() const { return animationType_; }
    void setAnimationType(int type) { animationType_ = type; }
    const std::shared_ptr<Label>& messageLabel() const { return label_; }
    const std::shared_ptr<View>& indicatorView() const { return indicator_; }

    void showOnView(const std::shared_ptr<View>& view);
    void hide();
    bool isShowing() const { return superview() != nullptr; }

    std::shared_ptr<View> hitTest(Point point) override;
    bool allowsAncestorGestureRecognizer(const GestureRecognizer& recognizer) const override;
    // Touches end here: they are not passed up the responder chain.
    void touchesBegan(const TouchSet&) override {}
    void touchesMoved(const TouchSet&) override {}
    void touchesEnded(const TouchSet&) override {}
    void touchesCancelled(const TouchSet&) override {}
    void layoutSubviews() override;
    void appendDebugProperties(DebugProperties& out) const override;

private:
    std::shared_ptr<Label> label_;
    std::shared_ptr<View> indicator_;
    Color indicatorColor_ = Color::white();
    int animationType_ = 0;
};

}  // namespace ui
