#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Object.h"
#include "ui/Animation.h"
#include "ui/AnimationValue.h"
#include "ui/Color.h"
#include "ui/DebugFormat.h"
#include "ui/Geometry.h"
#include "ui/Path.h"
#include "ui/Transaction.h"
#include "ui/Transform3D.h"

namespace ui {

class Image;

class LayerDelegate;

// A layer: geometry, look, sublayers and animations, all kept as model values
// (nothing is drawn here). Every view has one; stand-alone layers (lines,
// shapes, gradients, text) are added to a view's layer.
//
// Geometry: `bounds` is the layer's own coordinate space, `position` is where
// its `anchorPoint` (0...1 of the bounds, (0.5, 0.5) by default) sits in the
// superlayer, and `transform` applies around the anchor point. `frame` is
// derived from these.
//
// Animations (keyed): addAnimation stores a copy; adding under a key in use
// removes the older one first. A layer removed from its superlayer, or
// destroyed, drops its animations and those of its sublayers; their didStop
// then gets false on the next turn.
//
// Implicit animations: a stand-alone layer that sits in a layer tree animates
// changes of its animatable properties (duration and timing from the current
// Transaction, default 0.25 s), unless the transaction disables actions or
// setImplicitAnimationsEnabled(false) was called. A view's layer never
// animates implicitly: its view decides.
//
// Ownership: a layer owns its sublayers and its mask; the superlayer link is
// a plain back pointer cleared on removal. Create with make() (or
// foundation::Object::create for subclasses). Main thread only.
class Layer : public foundation::Object {
public:
    struct AnimationRecord {
        std::string key;
        std::shared_ptr<const Animation> animation;
        double beginTime = 0;  // absolute, on the run loop's clock
    };

    static std::shared_ptr<Layer> make() { return foundation::Object::create<Layer>(); }
    Layer();
    ~Layer() override;

    // --- geometry
    Rect bounds() const { return bounds_; }
    void setBounds(const Rect& r);
    Point position() const { return position_; }
    void setPosition(Point p);
    Point anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(Point p);
    double zPosition() const { return zPosition_; }
    void setZPosition(double z);
    const Transform3D& transform() const { return transform_; }
    void setTransform(const Transform3D& t);
    AffineTransform affineTransform() const { return transform_.affine(); }
    void setAffineTransform(const AffineTransform& t) { setTransform(Transform3D::makeAffine(t)); }
    const Transform3D& sublayerTransform() const { return sublayerTransform_; }
    void setSublayerTransform(const Transform3D& t);
    // The bounding box of the transformed bounds in the superlayer. Setting
    // it with an identity transform sets the bounds size and the position;
    // with any other transform it only moves the position.
    Rect frame() const;
    void setFrame(const Rect& f);

    // --- look
    double opacity() const { return opacity_; }
    void setOpacity(double o);
    bool isHidden() const { return hidden_; }
    void setHidden(bool h);
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool m) { masksToBounds_ = m; }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double r);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double w);
    std::optional<Color> borderColor() const { return borderColor_; }
    void setBorderColor(std::optional<Color> c);
    std::optional<Color> backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<Color> c);
    std::optional<Color> shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<Color> c);
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size s);
    double shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(double o);
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double r);
    const std::optional<Path>& shadowPath() const { return shadowPath_; }
    void setShadowPath(std::optional<Path> p);
    // Layer contents: an opaque object (an image, a GIF frame); null for none.
    const AnimationValue::Object& contents() const { return contents_; }
    void setContents(AnimationValue::Object c);
    // Contents that are an image: sets them as contents(); contentsImage()
    // answers that image while it is still the contents, else null.
    void setContentsImage(std::shared_ptr<const Image> image);
    std::shared_ptr<const Image> contentsImage() const;
    const std::string& contentsGravity() const { return contentsGravity_; }
    void setContentsGravity(std::string g) { contentsGravity_ = std::move(g); }
    double contentsScale() const { return contentsScale_; }
    void setContentsScale(double s) { contentsScale_ = s; }
    bool shouldRasterize() const { return shouldRasterize_; }
    void setShouldRasterize(bool r) { shouldRasterize_ = r; }
    double rasterizationScale() const { return rasterizationScale_; }
    void setRasterizationScale(double s) { rasterizationScale_ = s; }
    const std::shared_ptr<Layer>& mask() const { return mask_; }
    void setMask(std::shared_ptr<Layer> m) { mask_ = std::move(m); }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    void setNeedsDisplay();
    bool needsDisplay() const { return needsDisplay_; }
    // Clears needsDisplay (the display pass) and counts it.
    void display();
    int displayCount() const { return displayCount_; }

    void setImplicitAnimationsEnabled(bool on) { implicitAnimations_ = on; }
    bool implicitAnimationsEnabled() const { return implicitAnimations_; }

    // --- tree
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    std::shared_ptr<Layer> superlayer() const;
    void addSublayer(const std::shared_ptr<Layer>& layer);
    // Index past the end appends.
    void insertSublayer(const std::shared_ptr<Layer>& layer, size_t index);
    // A sibling that is not a sublayer appends.
    void insertSublayerBelow(const std::shared_ptr<Layer>& layer, const Layer* sibling);
    void insertSublayerAbove(const std::shared_ptr<Layer>& layer, const Layer* sibling);
    void replaceSublayer(const Layer* old, const std::shared_ptr<Layer>& replacement);
    void removeFromSuperlayer();
    bool isDescendantOf(const Layer* ancestor) const;

    // --- coordinates (point in this layer's bounds space). A null `other`
    // means the root of this layer's tree. Uses each layer's transform with
    // the perspective divide; sublayerTransform is not applied.
    Point convertPoint(Point p, const Layer* other) const;
    Point convertPointFrom(Point p, const Layer* other) const;
    Rect convertRect(const Rect& r, const Layer* other) const;
    Rect convertRectFrom(const Rect& r, const Layer* other) const;
    Point pointToSuperlayer(Point p) const;
    Point pointFromSuperlayer(Point p) const;
    bool containsPoint(Point p) const { return bounds_.contains(p); }

    // --- animations
    void addAnimation(const std::shared_ptr<const Animation>& animation, const std::string& key = "");
    void removeAnimation(const std::string& key);
    void removeAllAnimations();
    std::shared_ptr<const Animation> animationForKey(const std::string& key) const;
    // Keys in the order added (animations added without a key are not listed).
    std::vector<std::string> animationKeys() const;
    std::vector<AnimationRecord> animations() const;
    // Ends every animation as if its time had elapsed (tests).
    void finishAllAnimations();

    // The model value of an animatable key path ("position", "position.x",
    // "bounds.size", "opacity", "transform.rotation", "transform.scale.x",
    // "backgroundColor", ...); nil for unknown paths. Subclasses add theirs.
    virtual AnimationValue valueForKeyPath(const std::string& keyPath) const;
    // What is on screen at `time` (default: now): the model value with the
    // animations of that key path applied in the order they were added.
    AnimationValue presentationValue(const std::string& keyPath) const;
    AnimationValue presentationValueAt(const std::string& keyPath, double time) const;

    // --- owner
    LayerDelegate* delegate() const { return delegate_; }
    void setDelegate(LayerDelegate* d) { delegate_ = d; }

    // Class name for dumps ("Layer", "ShapeLayer", ...).
    virtual std::string className() const { return "Layer"; }
    // Name/value pairs of the properties that differ from their defaults.
    virtual void appendDebugProperties(DebugProperties& out) const;

protected:
    void teardown() override;

    // Sets `field` and runs the change machinery (implicit or view action).
    template <class T>
    void setAnimatable(T& field, const T& value, const char* keyPath) {
        if (field == value) return;
        AnimationValue old = valueForKeyPath(keyPath);
        field = value;
        didChangeValue(keyPath, old);
    }
    void didChangeValue(const std::string& keyPath, const AnimationValue& oldValue);

private:
    struct Active {
        uint64_t id = 0;
        std::string key;
        std::shared_ptr<Animation> animation;
        double begin = 0;
        uint64_t job = 0;
        bool finished = false;
        std::vector<std::shared_ptr<Transaction::Completion>> completions;
    };

    void attach(std::shared_ptr<Layer> layer, size_t index);
    void detachFromSuperlayer();
    void dropAnimationsInTree();
    void animationTimeElapsed(uint64_t id);
    static void deliverStop(const Active& a, bool finished);

    Rect bounds_;
    Point position_;
    Point anchorPoint_{0.5, 0.5};
    double zPosition_ = 0;
    Transform3D transform_;
    Transform3D sublayerTransform_;
    double opacity_ = 1;
    bool hidden_ = false;
    bool masksToBounds_ = false;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    std::optional<Color> borderColor_ = Color::black();
    std::optional<Color> backgroundColor_;
    std::optional<Color> shadowColor_ = Color::black();
    Size shadowOffset_{0, -3};
    double shadowOpacity_ = 0;
    double shadowRadius_ = 3;
    std::optional<Path> shadowPath_;
    AnimationValue::Object contents_;
    std::weak_ptr<const Image> contentsImage_;
    std::string contentsGravity_ = "resize";
    double contentsScale_ = 1;
    bool shouldRasterize_ = false;
    double rasterizationScale_ = 1;
    std::shared_ptr<Layer> mask_;
    std::string name_;
    bool needsDisplay_ = false;
    int displayCount_ = 0;
    bool implicitAnimations_ = true;

    std::vector<std::shared_ptr<Layer>> sublayers_;
    Layer* superlayer_ = nullptr;
    LayerDelegate* delegate_ = nullptr;
    std::vector<Active> animations_;
};

}  // namespace ui
