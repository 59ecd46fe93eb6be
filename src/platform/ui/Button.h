#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ui/AttributedString.h"
#include "ui/Control.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace ui {

// A control with a title, an image and a background image per state.
//
// State values: a value set for the exact current state (ControlState bits)
// wins; otherwise the Normal value shows; otherwise the type's default (a
// custom button's title is white, a system button's takes the tint colour).
// So a disabled, highlighted or selected button with no value of its own
// shows its Normal title, colour and images. currentTitle() and friends
// answer what shows now (nullopt / null when nothing does).
//
// Parts: titleLabel() and imageView() always exist (style them freely) and
// are subviews only while they have something to show; a background image
// shows in a view behind them. Layout: the content rect is the bounds inset
// by contentEdgeInsets; image and title sit side by side (image first) as a
// group aligned in it per the content alignments, each then moved by its
// edge insets (by (left - right) / 2 and (top - bottom) / 2 when centred, by
// left or -right, top or -bottom when aligned to an edge). The rect methods
// are virtual so subclasses can place the parts themselves.
//
// Touch area: pointInside (and so hit testing and touch-up-inside tracking)
// uses hitRect(): the bounds grown by the stored enlargement when there is
// one, else grown evenly to at least the minimum hit size (this button's, or
// the app-wide default, which is 0 x 0 until the app sets it).
class Button : public Control {
    QV_VIEW_CLASS(Button, Control)
public:
    enum class Type { Custom, System };

    static std::shared_ptr<Button> make(Type type = Type::Custom, const Rect& frame = {}) {
        return foundation::Object::create<Button>(frame, type);
    }
    explicit Button(const Rect& frame = {}, Type type = Type::Custom);

    Type buttonType() const { return type_; }

    // --- per-state content (nullopt / null clears that state's value)
    void setTitle(std::optional<std::string> title, unsigned state = ControlState::Normal);
    std::optional<std::string> titleForState(unsigned state) const;
    void setTitleColor(std::optional<Color> color, unsigned state = ControlState::Normal);
    std::optional<Color> titleColorForState(unsigned state) const;
    void setAttributedTitle(std::optional<AttributedString> title, unsigned state = ControlState::Normal);
    std::optional<AttributedString> attributedTitleForState(unsigned state) const;
    void setImage(std::shared_ptr<Image> image, unsigned state = ControlState::Normal);
    std::shared_ptr<Image> imageForState(unsigned state) const;
    void setBackgroundImage(std::shared_ptr<Image> image, unsigned state = ControlState::Normal);
    std::shared_ptr<Image> backgroundImageForState(unsigned state) const;

    std::optional<std::string> currentTitle() const { return titleForState(state()); }
    std::optional<Color> currentTitleColor() const { return titleColorForState(state()); }
    std::optional<AttributedString> currentAttributedTitle() const { return attributedTitleForState(state()); }
    std::shared_ptr<Image> currentImage() const { return imageForState(state()); }
    std::shared_ptr<Image> currentBackgroundImage() const { return backgroundImageForState(state()); }

    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }
    // Null until a background image shows.
    const std::shared_ptr<ImageView>& backgroundImageView() const { return backgroundView_; }

    // --- insets
    EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const EdgeInsets& e);
    EdgeInsets titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(const EdgeInsets& e);
    EdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(const EdgeInsets& e);

    // --- look flags (kept for drawing)
    bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool on) { adjustsImageWhenHighlighted_ = on; }
    bool adjustsImageWhenDisabled() const { return adjustsImageWhenDisabled_; }
    void setAdjustsImageWhenDisabled(bool on) { adjustsImageWhenDisabled_ = on; }
    bool showsTouchWhenHighlighted() const { return showsTouchWhenHighlighted_; }
    void setShowsTouchWhenHighlighted(bool on) { showsTouchWhenHighlighted_ = on; }

    // --- geometry hooks
    virtual Rect backgroundRectForBounds(const Rect& bounds) const;
    virtual Rect contentRectForBounds(const Rect& bounds) const;
    virtual Rect titleRectForContentRect(const Rect& contentRect) const;
    virtual Rect imageRectForContentRect(const Rect& contentRect) const;

    // --- touch area
    static void setDefaultMinimumHitSize(Size size);
    static Size defaultMinimumHitSize();
    std::optional<Size> minimumHitSize() const { return minimumHitSize_; }
    void setMinimumHitSize(std::optional<Size> size) { minimumHitSize_ = size; }
    // Amounts to grow the bounds by on each side; replaces the minimum size.
    std::optional<EdgeInsets> hitTestEnlargement() const { return enlargement_; }
    void setHitTestEnlargement(std::optional<EdgeInsets> e) { enlargement_ = e; }
    Rect hitRect() const;

    // View
    bool pointInside(Point point) const override;
    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;
    Size intrinsicContentSize() const override { return sizeThatFits({}); }
    std::string displayedText() const override;
    void appendDebugProperties(DebugProperties& out) const override;

protected:
    void didCreate() override;
    void stateDidChange() override;

private:
    struct Parts {
        Rect image;
        Rect title;
    };
    Parts defaultParts(const Rect& content) const;
    Size titleSize(double maxWidth) const;
    void contentChanged();
    void updateParts();

    template <class V>
    static std::optional<V> lookup(const std::map<unsigned, V>& values, unsigned state) {
        if (auto it = values.find(state); it != values.end()) return it->second;
        if (auto it = values.find(ControlState::Normal); it != values.end()) return it->second;
        return std::nullopt;
    }

    Type type_;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, Color> titleColors_;
    std::map<unsigned, AttributedString> attributedTitles_;
    std::map<unsigned, std::shared_ptr<Image>> images_;
    std::map<unsigned, std::shared_ptr<Image>> backgroundImages_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<ImageView> backgroundView_;
    EdgeInsets contentInsets_;
    EdgeInsets titleInsets_;
    EdgeInsets imageInsets_;
    bool adjustsImageWhenHighlighted_ = true;
    bool adjustsImageWhenDisabled_ = true;
    bool showsTouchWhenHighlighted_ = false;
    std::optional<Size> minimumHitSize_;
    std::optional<EdgeInsets> enlargement_;
    bool updatingParts_ = false;
};

}  // namespace ui
