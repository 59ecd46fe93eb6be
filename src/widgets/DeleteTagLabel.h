#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "models/shell/TagModel.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/View.h"

namespace widgets {

// The deletable tag chip: a salmon rounded rectangle with the title on the left and a small
// tappable icon at its right end. The chip brings no icon picture; its users set one.
//
// Every layout pass (also the one setTitle and setImage run at once) puts the title at
// (0, 0, W - 18, H) and the icon, 14 x 14, at (W - 18, (H - 14) / 2): a size from
// setImageSize or a centre from setImageCenterX lasts only until then. A title wider than its
// room shows on one line, cut at the end; the chip never grows.
//
// Taps: addTarget registers for touch-up-inside only; it puts a tap recogniser on the icon (not
// on the whole chip), whose view (the icon) carries the chip's tag number, so a handler that
// only sees the recogniser finds the chip by number. Each call adds another recogniser; as with
// any recognisers sharing a view, only the first of them takes a tap.
class DeleteTagLabel : public ui::View {
    QV_VIEW_CLASS(DeleteTagLabel, View)
public:
    static constexpr const char* kBackgroundHex = "F4A19A";
    static constexpr double kCornerRadius = 5;
    static constexpr double kTitleFontSize = 15;
    // The font the title switches to when the icon is given a size.
    static constexpr double kSmallTitleFontSize = 13;
    static constexpr double kIconSize = 14;
    // The icon's left edge and the title's right edge, from the chip's right edge.
    static constexpr double kIconInset = 18;
    // The separator's x, from the chip's right edge, and its width.
    static constexpr double kLineInset = 24;
    static constexpr double kLineWidth = 0.5;
    // Registering for any event other than touch-up-inside throws this.
    static constexpr const char* kEventErrorName = "RLKAdaptButton";
    static constexpr const char* kEventErrorReason =
        "目前点击时间仅仅支持UIControlEventTouchUpInside";

    using TapAction = std::function<void(ui::GestureRecognizer&)>;

    static std::shared_ptr<DeleteTagLabel> make(const ui::Rect& frame = {}) {
        return foundation::Object::create<DeleteTagLabel>(frame);
    }
    explicit DeleteTagLabel(const ui::Rect& frame = {});

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    // The separator; null until setLineViewHidden first asks for it.
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }

    const std::shared_ptr<shell::TagModel>& tagModel() const { return tagModel_; }
    // Keeps the tag and shows its name (as setTitle).
    void setTagModel(std::shared_ptr<shell::TagModel> tag);

    const std::optional<std::string>& title() const { return title_; }
    const std::optional<std::string>& currentTitle() const { return title_; }
    // Shows the text and lays the chip out at once.
    void setTitle(std::optional<std::string> title);
    void setImage(std::shared_ptr<ui::Image> image);
    void setTitleColor(const ui::Color& color);
    // The icon takes this size at its current origin, and the title the 13-pt system font.
    void setImageSize(ui::Size size);
    // Moves the icon's horizontal centre to x.
    void setImageCenterX(double x);
    // Shows or hides the separator (white, made on first use) and places it at
    // (W - 24, 0, 0.5, H) for the chip's size now; later size changes leave it there.
    void setLineViewHidden(bool hidden);

    // The chip's tag number, also given to the icon. (View::setTag is not virtual: set it
    // through a DeleteTagLabel for the icon to follow.)
    void setTag(long tag);

    // Puts a tap recogniser running `action` on the icon. Only touch-up-inside (64) is
    // accepted: any other `events` throws foundation::NamedException kEventErrorName /
    // kEventErrorReason and attaches nothing.
    std::shared_ptr<ui::TapGestureRecognizer> addTarget(TapAction action, unsigned events);
    // The same with a method of a target held weakly.
    template <class T, class R>
    std::shared_ptr<ui::TapGestureRecognizer> addTarget(const std::shared_ptr<T>& target,
                                                        void (T::*method)(R&), unsigned events) {
        std::weak_ptr<T> weak = target;
        return addTarget(
            [weak, method](ui::GestureRecognizer& recognizer) {
                if (auto t = weak.lock()) ((*t).*method)(static_cast<R&>(recognizer));
            },
            events);
    }

    // The width of `text` on one line in `font`.
    static double getWidthWithText(std::string_view text, const ui::Font& font);

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<shell::TagModel> tagModel_;
    std::optional<std::string> title_;
    std::shared_ptr<ui::View> lineView_;
};

}  // namespace widgets
