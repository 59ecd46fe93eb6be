#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "ui/AffineTransform.h"
#include "ui/Color.h"
#include "ui/DebugFormat.h"
#include "ui/Geometry.h"
#include "ui/HandlerList.h"
#include "ui/Layer.h"
#include "ui/LayerDelegate.h"
#include "ui/Responder.h"

namespace ui {

class GestureRecognizer;

// Declares a view class's name for kind-of tests by class-name string:
//   class Badge : public View { QV_VIEW_CLASS(Badge, View) ... };
// Without it a class still answers its own name and "View", but not the
// names of intermediate classes. What follows the macro is public, as in a
// struct; write `private:` or `protected:` where the class needs it.
#define QV_VIEW_CLASS(Self, Base)                                               \
public:                                                                         \
    bool isKindOfClassNamed(std::string_view name) const override {             \
        return name == #Self || Base::isKindOfClassNamed(name);                 \
    }

// A rectangle on screen with a layer, subviews, touch handling and layout.
// Nothing is drawn; every visual property is kept and readable.
//
// Ownership: a superview owns its subviews; the superview link is a plain
// back pointer that the toolkit clears on removal. A view removed from its
// superview stays alive until the end of the run-loop turn (deferred
// release), so code of the removed view may finish. Destroying a view detaches
// its subviews through their (virtual) removeFromSuperview. Create views with
// View::make or foundation::Object::create<SubClass>(...).
//
// Geometry lives in the layer: `frame` derives from bounds, center (the
// layer's position) and transform. Layout: a view needs layout when created,
// when its size changes, when a subview is added or removed and on
// setNeedsLayout(); not when only its origin moves. A view in a window gets
// its layout pass (layoutSubviews, counted by layoutCount()) on a later turn
// of the run loop, after pending size changes; layoutIfNeeded() runs it now.
//
// Window: the root of a hierarchy is a window when it answers
// isWindowRoot() (the Window class overrides it). Leaving a window removes
// the animations of every layer of the subtree (their completions report
// finished = false).
class View : public Responder, public LayerDelegate {
public:
    enum AutoresizingMask : unsigned {
        None = 0,
        FlexibleLeftMargin = 1 << 0,
        FlexibleWidth = 1 << 1,
        FlexibleRightMargin = 1 << 2,
        FlexibleTopMargin = 1 << 3,
        FlexibleHeight = 1 << 4,
        FlexibleBottomMargin = 1 << 5,
    };
    enum class ContentMode {
        ScaleToFill, ScaleAspectFit, ScaleAspectFill, Redraw, Center,
        Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight
    };
    // intrinsicContentSize() component meaning "no intrinsic size".
    static constexpr double kNoIntrinsicMetric = -1;

    static std::shared_ptr<View> make(const Rect& frame = {}) {
        return foundation::Object::create<View>(frame);
    }

    explicit View(const Rect& frame = {});
    ~View() override;

    // Views alive now, of every class (leak loops).
    static int liveCount();

    // --- runtime type
    // The most derived class's name, without namespace ("View", "Badge").
    virtual std::string className() const;
    virtual bool isKindOfClassNamed(std::string_view name) const;
    template <class T>
    bool isKindOf() const {
        return dynamic_cast<const T*>(this) != nullptr;
    }
    template <class T>
    bool isMemberOf() const {
        return typeid(*this) == typeid(T);
    }

    // --- geometry
    Rect frame() const { return layer_->frame(); }
    virtual void setFrame(const Rect& frame);
    Rect bounds() const { return layer_->bounds(); }
    virtual void setBounds(const Rect& bounds);
    Point center() const { return layer_->position(); }
    virtual void setCenter(Point center);
    AffineTransform transform() const { return layer_->affineTransform(); }
    virtual void setTransform(const AffineTransform& t);

    // --- look
    std::optional<Color> backgroundColor() const { return layer_->backgroundColor(); }
    virtual void setBackgroundColor(std::optional<Color> color);
    double alpha() const { return layer_->opacity(); }
    virtual void setAlpha(double alpha);
    bool isHidden() const { return layer_->isHidden(); }
    virtual void setHidden(bool hidden);
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    bool clipsToBounds() const { return layer_->masksToBounds(); }
    void setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode m) { contentMode_ = m; }
    std::optional<Color> tintColor() const;
    void setTintColor(std::optional<Color> c) { tintColor_ = c; }
    const std::shared_ptr<Layer>& layer() const { return layer_; }

    // --- identity
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(std::string id) { accessibilityIdentifier_ = std::move(id); }
    const std::string& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string l) { accessibilityLabel_ = std::move(l); }

    // --- interaction
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool on) { userInteractionEnabled_ = on; }
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool on) { multipleTouchEnabled_ = on; }
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool on) { exclusiveTouch_ = on; }

    // --- hierarchy
    std::shared_ptr<View> superview() const;
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    // The root of this hierarchy when it is a window, else null.
    virtual std::shared_ptr<View> window() const;
    virtual bool isWindowRoot() const { return false; }
    // Appends (a view already here moves to the front; one elsewhere moves
    // here). Adding a view to itself or to its own descendant is refused.
    void addSubview(const std::shared_ptr<View>& view);
    // Index past the end appends.
    void insertSubview(const std::shared_ptr<View>& view, size_t index);
    // A sibling that is not a subview appends.
    void insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling);
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void exchangeSubviews(size_t index1, size_t index2);
    // Every toolkit removal goes through this (destruction of the superview
    // included), so an override hears them all; moving a view to another
    // superview does not call it.
    virtual void removeFromSuperview();
    bool isDescendantOf(const View* ancestor) const;
    // Depth first, this view first.
    std::shared_ptr<View> viewWithTag(long tag);

    // Hierarchy notifications (all default to nothing).
    virtual void willMoveToSuperview(View* newSuperview);
    virtual void didMoveToSuperview();
    virtual void willMoveToWindow(View* newWindow);
    virtual void didMoveToWindow();
    virtual void didAddSubview(View* subview);
    virtual void willRemoveSubview(View* subview);

    // --- owner (a view controller owning this root view)
    void setOwner(std::weak_ptr<Responder> owner) { owner_ = std::move(owner); }
    std::shared_ptr<Responder> owner() const { return owner_.lock(); }
    std::shared_ptr<Responder> nextResponder() const override;

    // --- layout
    virtual void layoutSubviews() {}
    void setNeedsLayout();
    void layoutIfNeeded();
    bool needsLayout() const { return needsLayout_; }
    // How many times layoutSubviews ran.
    int layoutCount() const { return layoutCount_; }
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }
    virtual Size sizeThatFits(Size size) const;
    // Resizes to sizeThatFits(current size), keeping the frame's origin.
    void sizeToFit();
    virtual Size intrinsicContentSize() const { return {kNoIntrinsicMetric, kNoIntrinsicMetric}; }
    // Says intrinsicContentSize() may have changed: when the constraint pass
    // that placed this view used another size, the pass of the view holding
    // its constraints (its superview) is scheduled. Labels and buttons call it
    // when their content changes.
    void invalidateIntrinsicContentSize();
    // Handlers run, in the order added, after every change of the bounds'
    // size (helpers that keep a look tied to the size, e.g. a round corner).
    uint64_t addSizeChangeHandler(std::function<void(View&)> handler);
    void removeSizeChangeHandler(uint64_t id);

    // --- display (nothing is drawn yet; the pass is recorded)
    virtual void drawRect(const Rect& rect);
    void setNeedsDisplay();
    bool needsDisplay() const { return layer_->needsDisplay(); }
    int drawCount() const { return drawCount_; }

    // --- coordinates. A null view means window (root) coordinates.
    Point convertPoint(Point p, const View* to) const;
    Point convertPointFrom(Point p, const View* from) const;
    Rect convertRect(const Rect& r, const View* to) const;
    Rect convertRectFrom(const Rect& r, const View* from) const;

    // --- hit testing. `point` is in this view's bounds coordinates.
    // Null when hidden, not interactive or alpha < 0.01, or when pointInside
    // says no (which also keeps the subviews from being asked); otherwise the
    // first subview, front to back, whose hitTest answers, or this view.
    virtual std::shared_ptr<View> hitTest(Point point);
    virtual bool pointInside(Point point) const;

    // --- editing
    // Resigns the first responder if it is this view or inside it. With
    // `force` the responder cannot refuse.
    bool endEditing(bool force);

    // --- gestures
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const {
        return recognizers_;
    }
    // Asked before a recogniser attached to this view begins; false makes it
    // fail so the touch goes on to the views underneath.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer);
    // Asked of the touched view about recognisers of its superviews (a
    // control keeps an ancestor's tap from taking its touch).
    virtual bool allowsAncestorGestureRecognizer(const GestureRecognizer& recognizer) const;

    // --- per-object storage for categories-style extensions
    void setAssociatedValue(const std::string& key, std::any value);
    const std::any* associatedValue(const std::string& key) const;
    template <class T>
    const T* associated(const std::string& key) const {
        const std::any* v = associatedValue(key);
        return v ? std::any_cast<T>(v) : nullptr;
    }

    // --- testing and dumps
    // The text a user reads on this view ("" for plain views); labels,
    // buttons and fields override. Used by finders and dumps.
    virtual std::string displayedText() const { return {}; }
    // Key properties for the view-tree dump; overrides append theirs and must
    // leave out secret content (passwords).
    virtual void appendDebugProperties(DebugProperties& out) const;

    // LayerDelegate
    void runActionForLayer(Layer& layer, const std::string& keyPath, const AnimationValue& oldValue) override;
    void layerBoundsSizeDidChange(Layer& layer, Size oldSize) override;
    void layerNeedsDisplay(Layer& layer) override;

protected:
    // For subclasses backed by a special layer (shape, gradient).
    View(const Rect& frame, std::shared_ptr<Layer> layer);
    void teardown() override;

private:
    friend class ViewAnimation;

    void attachSubview(const std::shared_ptr<View>& view, size_t index);
    void detachSubview(View* view);  // no virtual call, no notifications to the window
    void placeLayerOf(View* view, size_t index);
    View* rootView();
    const View* rootView() const;
    void markAncestorsNeedLayout();
    // Marks `from` and the views above it as holding a view to draw below them, so a display
    // pass walks only the branches that lead to one.
    static void markNeedDisplayFrom(View* from);
    void scheduleDisplayPass();
    void runDisplayPass();
    void displayIfNeeded();
    void applyAutoresizing(Size oldSuperSize, Size newSuperSize);
    static void notifyWillMoveToWindow(View& view, View* newWindow);
    static void notifyDidMoveToWindow(View& view, bool leftWindow);

    std::shared_ptr<Layer> layer_;
    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    std::weak_ptr<Responder> owner_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::map<std::string, std::any> associated_;
    HandlerList<View&> sizeChangeHandlers_;

    long tag_ = 0;
    bool opaque_ = true;
    bool userInteractionEnabled_ = true;
    bool multipleTouchEnabled_ = false;
    bool exclusiveTouch_ = false;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    std::optional<Color> tintColor_;
    std::string accessibilityIdentifier_;
    std::string accessibilityLabel_;

    unsigned autoresizingMask_ = None;
    bool autoresizesSubviews_ = true;
    bool needsLayout_ = true;
    bool descendantNeedsLayout_ = false;
    // Some view below this one needs drawing (set up the superview chain, cleared by the
    // display pass that walks this view).
    bool descendantNeedsDisplay_ = false;
    bool displayPassPosted_ = false;
    int layoutCount_ = 0;
    int drawCount_ = 0;
};

}  // namespace ui
