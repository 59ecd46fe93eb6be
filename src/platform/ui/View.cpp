/*
 * Implements the view tree on top of layers: each view owns a layer, acts as its delegate, and
 * forwards geometry and look to it. Hierarchy changes go through attachSubview and detachSubview,
 * which keep subview order, layer order and superview pointers in step and send will/did
 * notifications around window changes. Layout and display requests set a flag on the view, mark
 * its ancestors, and post at most one display pass per window root. That pass runs layoutIfNeeded
 * and then displayIfNeeded, descending only into marked branches. Hit testing, first-responder
 * cleanup, recogniser ownership, associated values and debug properties complete the class.
 */
#include "ui/View.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>

#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "ui/ConstraintSolver.h"
#include "ui/GestureRecognizer.h"
#include "ui/TypeName.h"
#include "ui/ViewAnimation.h"
#include "ui/ViewDelegate.h"

namespace ui {

namespace {
// Layout passes that keep dirtying each other are cut off after this many rounds.
constexpr int kMaxLayoutRounds = 16;
// Counts views constructed and not yet destroyed; liveCount reads it.
std::atomic<int> gLiveViews{0};
}  // namespace

View::View(const Rect& frame) : View(frame, Layer::make()) {}

// A null layer argument is replaced by a fresh one, so layer_ is never null after construction.
// The view becomes the layer's delegate before the frame is set.
View::View(const Rect& frame, std::shared_ptr<Layer> layer) : layer_(std::move(layer)) {
    ++gLiveViews;
    if (!layer_) layer_ = Layer::make();
    layer_->setDelegate(this);
    layer_->setFrame(frame);
}

// Clears the back pointers of children that still point here, and unhooks the layer only while
// this view is its delegate, so nothing keeps a dangling pointer to this view.
View::~View() {
    --gLiveViews;
    for (auto& s : subviews_) {
        if (s && s->superview_ == this) s->superview_ = nullptr;
    }
    if (layer_ && layer_->delegate() == this) layer_->setDelegate(nullptr);
}

int View::liveCount() { return gLiveViews.load(); }

void View::teardown() {
    // Children hear their removal through their own removeFromSuperview.
    auto children = subviews_;
    // Iterates a copy in reverse, since removeFromSuperview shrinks subviews_. The superview_
    // check skips any child that an earlier removal's callbacks already moved elsewhere.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->superview_ == this) (*it)->removeFromSuperview();
    }
    for (auto& r : recognizers_) r->attachToView(nullptr);
    recognizers_.clear();
    forgetFirstResponder();
    layer_->setDelegate(nullptr);
    Responder::teardown();
}

// --- runtime type -----------------------------------------------------------

std::string View::className() const { return TypeName::of(typeid(*this)); }

// Matches "View", "Responder" and the dynamic class name; any other ancestor's name returns false
// here.
bool View::isKindOfClassNamed(std::string_view name) const {
    return name == "View" || name == "Responder" || name == className();
}

// --- geometry and look ------------------------------------------------------

void View::setFrame(const Rect& frame) { layer_->setFrame(frame); }
void View::setBounds(const Rect& bounds) { layer_->setBounds(bounds); }
void View::setCenter(Point center) { layer_->setPosition(center); }
void View::setTransform(const AffineTransform& t) { layer_->setAffineTransform(t); }
void View::setBackgroundColor(std::optional<Color> color) { layer_->setBackgroundColor(color); }
void View::setAlpha(double alpha) { layer_->setOpacity(alpha); }

// Hiding a visible view first forces any first responder inside it to resign.
void View::setHidden(bool hidden) {
    if (hidden && !isHidden()) endEditing(true);
    layer_->setHidden(hidden);
}

// Walks up to the nearest view with its own tint; with none set anywhere, a fixed default colour
// is returned.
std::optional<Color> View::tintColor() const {
    for (const View* v = this; v; v = v->superview_) {
        if (v->tintColor_) return v->tintColor_;
    }
    return Color::rgb(0, 122.0 / 255, 1);
}

// --- hierarchy --------------------------------------------------------------

std::shared_ptr<View> View::superview() const {
    // Null when there is no superview.
    return superview_ ? superview_->sharedSelf<View>() : nullptr;
}

View* View::rootView() {
    View* v = this;
    while (v->superview_) v = v->superview_;
    return v;
}

const View* View::rootView() const {
    const View* v = this;
    while (v->superview_) v = v->superview_;
    return v;
}

// Only a tree whose root is marked as a window root has a window; a detached subtree returns null.
std::shared_ptr<View> View::window() const {
    const View* root = rootView();
    return root->isWindowRoot() ? const_cast<View*>(root)->sharedSelf<View>() : nullptr;
}

bool View::isDescendantOf(const View* ancestor) const {
    for (const View* v = this; v; v = v->superview_) {
        if (v == ancestor) return true;
    }
    return false;
}

// Depth-first: the view, then its owner when that is a ViewDelegate, then each subview over a copy
// of the list, since a callback may change the children.
void View::notifyWillMoveToWindow(View& view, View* newWindow) {
    view.willMoveToWindow(newWindow);
    if (auto owner = view.owner_.lock()) {
        if (auto* d = dynamic_cast<ViewDelegate*>(owner.get())) d->viewWillMoveToWindow(view, newWindow);
    }
    for (auto& s : std::vector<std::shared_ptr<View>>(view.subviews_)) notifyWillMoveToWindow(*s, newWindow);
}

// leftWindow is true only when the view goes from a window to none. In that case its animations
// and those of its stand-alone sublayers are removed and editing ends before didMoveToWindow runs.
void View::notifyDidMoveToWindow(View& view, bool leftWindow) {
    if (leftWindow) {
        // Off screen: what was animating stops (finished = false).
        view.layer_->removeAllAnimations();
        // Stand-alone sublayers go with it; subviews' layers are handled by
        // the recursion over subviews.
        std::function<void(Layer&)> dropStandalone = [&](Layer& l) {
            for (auto& sub : std::vector<std::shared_ptr<Layer>>(l.sublayers())) {
                // Layers that belong to subviews are skipped here; the recursion over subviews
                // reaches them.
                if (dynamic_cast<View*>(sub->delegate())) continue;
                sub->removeAllAnimations();
                dropStandalone(*sub);
            }
        };
        dropStandalone(*view.layer_);
        view.endEditing(true);
    }
    view.didMoveToWindow();
    if (auto owner = view.owner_.lock()) {
        if (auto* d = dynamic_cast<ViewDelegate*>(owner.get())) d->viewDidMoveToWindow(view);
    }
    for (auto& s : std::vector<std::shared_ptr<View>>(view.subviews_)) notifyDidMoveToWindow(*s, leftWindow);
}

void View::placeLayerOf(View* view, size_t index) {
    // Keep the layer order in step with the view order, leaving stand-alone
    // sublayers where they are.
    // The front view's layer goes on top of everything (stand-alone layers
    // added earlier included); any other goes right below the next view's.
    auto& layer = view->layer_;
    // With subviews [A, B, C] and index 1, B's layer goes right below C's; at index 2 it is added
    // on top.
    if (index + 1 < subviews_.size()) {
        layer_->insertSublayerBelow(layer, subviews_[index + 1]->layer_.get());
    } else {
        layer_->addSublayer(layer);
    }
}

void View::attachSubview(const std::shared_ptr<View>& viewIn, size_t index) {
    // A copy: the argument may refer to an element of a subviews vector that
    // changes below.
    const std::shared_ptr<View> view = viewIn;
    if (!view) return;
    // Adding a view to itself or to one of its own descendants would make a cycle, so it is
    // refused.
    if (view.get() == this || isDescendantOf(view.get())) {
        QV_LOG("addSubview refused: the view would contain itself");
        return;
    }
    View* oldSuper = view->superview_;
    if (oldSuper == this) {
        // Re-ordering among siblings: no hierarchy notifications.
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        // After the erase, later slots shift left by one. Moving A to index 3 in [A, B, C] becomes
        // index 2, giving [B, C, A].
        const auto from = static_cast<size_t>(it - subviews_.begin());
        subviews_.erase(it);
        if (index > from) --index;
        index = std::min(index, subviews_.size());
        subviews_.insert(subviews_.begin() + static_cast<long>(index), view);
        placeLayerOf(view.get(), index);
        return;
    }
    // The window change is decided before anything moves: the old window comes from the old
    // superview, the new one from this view. Notifications are sent only when the two differ.
    View* oldWindow = oldSuper ? oldSuper->window().get() : nullptr;
    auto newWindowPtr = window();
    View* newWindow = newWindowPtr.get();
    const bool windowChanges = oldWindow != newWindow;

    // The will-notifications run while the view still hangs in its old place, and the
    // did-notifications after superview_ and the layer are updated, so handlers see a consistent
    // tree.
    view->willMoveToSuperview(this);
    if (windowChanges) notifyWillMoveToWindow(*view, newWindow);
    if (oldSuper) oldSuper->detachSubview(view.get());
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<long>(index), view);
    view->superview_ = this;
    placeLayerOf(view.get(), index);

    // Moving between two windows passes false, so animations are kept; only window to no window
    // drops them.
    if (windowChanges) notifyDidMoveToWindow(*view, oldWindow && !newWindow);
    view->didMoveToSuperview();
    didAddSubview(view.get());
    view->setNeedsLayout();
    setNeedsLayout();
    // Drawing requested while the view was elsewhere only marked that old tree, so the mark is
    // carried up from here and a pass is scheduled.
    if (view->layer_->needsDisplay() || view->descendantNeedsDisplay_) {
        // What was marked while the view hung elsewhere (or nowhere) is drawn here.
        markNeedDisplayFrom(this);
        scheduleDisplayPass();
    }
}

// Leaves the layer alone: attachSubview re-parents it through placeLayerOf, and
// removeFromSuperview removes it afterwards.
void View::detachSubview(View* view) {
    willRemoveSubview(view);
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [view](const auto& s) { return s.get() == view; });
    if (it == subviews_.end()) return;
    auto keep = *it;
    subviews_.erase(it);
    view->superview_ = nullptr;
    // Stays alive until the end of the turn, whoever held it.
    foundation::RunLoop::main().deferRelease(keep);
    setNeedsLayout();
}

void View::addSubview(const std::shared_ptr<View>& view) { attachSubview(view, subviews_.size()); }

void View::insertSubview(const std::shared_ptr<View>& view, size_t index) { attachSubview(view, index); }

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [sibling](const auto& s) { return s.get() == sibling; });
    // When sibling is not a subview, the view goes to the end of the list, which is the front.
    attachSubview(view, it == subviews_.end() ? subviews_.size() : static_cast<size_t>(it - subviews_.begin()));
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [sibling](const auto& s) { return s.get() == sibling; });
    // The +1 places the view right after the sibling in the list, which is above it.
    attachSubview(view, it == subviews_.end() ? subviews_.size() : static_cast<size_t>(it - subviews_.begin()) + 1);
}

void View::bringSubviewToFront(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [view](const auto& s) { return s.get() == view; });
    // Reuses the re-order path of attachSubview; a view that is not a child is ignored.
    if (it != subviews_.end()) attachSubview(*it, subviews_.size());
}

void View::sendSubviewToBack(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [view](const auto& s) { return s.get() == view; });
    if (it != subviews_.end()) attachSubview(*it, 0);
}

// Swaps two entries without notifications, then re-places the higher index first so its anchor
// layer is already in place. Swapping 0 and 2 in [A, B, C] puts A's layer on top, then C's below
// B's.
void View::exchangeSubviews(size_t i1, size_t i2) {
    if (i1 >= subviews_.size() || i2 >= subviews_.size() || i1 == i2) return;
    std::swap(subviews_[i1], subviews_[i2]);
    const size_t lo = std::min(i1, i2), hi = std::max(i1, i2);
    placeLayerOf(subviews_[hi].get(), hi);
    placeLayerOf(subviews_[lo].get(), lo);
}

void View::removeFromSuperview() {
    View* parent = superview_;
    if (!parent) return;
    // Holds a shared reference so the view outlives detachSubview's erase while this method still
    // runs.
    auto keep = sharedSelf<View>();
    View* oldWindow = parent->window().get();
    willMoveToSuperview(nullptr);
    // Window notifications are sent only when the parent was inside a window.
    if (oldWindow) notifyWillMoveToWindow(*this, nullptr);
    parent->detachSubview(this);
    layer_->removeFromSuperlayer();
    if (oldWindow) notifyDidMoveToWindow(*this, true);
    didMoveToSuperview();
}

// Depth-first, this view before its subviews in list order; the first match wins.
std::shared_ptr<View> View::viewWithTag(long tag) {
    if (tag_ == tag) return sharedSelf<View>();
    for (auto& s : subviews_) {
        if (auto found = s->viewWithTag(tag)) return found;
    }
    return nullptr;
}

void View::willMoveToSuperview(View*) {}
void View::didMoveToSuperview() {}
void View::willMoveToWindow(View*) {}
void View::didMoveToWindow() {}
void View::didAddSubview(View*) {}
void View::willRemoveSubview(View*) {}

// An owner, when set, comes before the superview in the responder chain.
std::shared_ptr<Responder> View::nextResponder() const {
    if (auto owner = owner_.lock()) return owner;
    return superview();
}

// --- layout -----------------------------------------------------------------

void View::markAncestorsNeedLayout() {
    // Stops at the first ancestor already marked, keeping repeated requests short.
    for (View* p = superview_; p && !p->descendantNeedsLayout_; p = p->superview_) p->descendantNeedsLayout_ = true;
}

void View::setNeedsLayout() {
    needsLayout_ = true;
    markAncestorsNeedLayout();
    scheduleDisplayPass();
}

// Views outside a window schedule nothing, and a root with a pass already posted posts no second
// one.
void View::scheduleDisplayPass() {
    View* root = rootView();
    if (!root->isWindowRoot() || root->displayPassPosted_) return;
    root->displayPassPosted_ = true;
    foundation::RunLoop::main().post(root->weakly(&View::runDisplayPass));
}

void View::runDisplayPass() {
    // The flag is cleared first so changes made during layout or drawing post a fresh pass.
    displayPassPosted_ = false;
    layoutIfNeeded();
    displayIfNeeded();
}

void View::layoutIfNeeded() {
    auto keep = sharedSelf<View>();
    // Repeats while flags remain, up to kMaxLayoutRounds, since layoutSubviews may dirty this view
    // or its children again. Each round lays this view out (delegate hooks, layoutSubviews,
    // constraints) before descending.
    for (int round = 0; round < kMaxLayoutRounds && (needsLayout_ || descendantNeedsLayout_); ++round) {
        if (needsLayout_) {
            needsLayout_ = false;
            auto owner = owner_.lock();
            auto* delegate = dynamic_cast<ViewDelegate*>(owner.get());
            if (delegate) delegate->viewWillLayoutSubviews(*this);
            layoutSubviews();
            ConstraintSolver::layoutContainer(*this);
            ++layoutCount_;
            if (delegate) delegate->viewDidLayoutSubviews(*this);
        }
        if (descendantNeedsLayout_) {
            descendantNeedsLayout_ = false;
            for (auto& s : std::vector<std::shared_ptr<View>>(subviews_)) {
                // A child moved away during an earlier callback is skipped.
                if (s->superview_ == this) s->layoutIfNeeded();
            }
        }
    }
}

// A size change always requests layout, redraws in Redraw mode, and runs the size handlers. When
// autoresizing is on, each subview is then resized by its mask from the old size to the new one.
void View::layerBoundsSizeDidChange(Layer&, Size oldSize) {
    setNeedsLayout();
    if (contentMode_ == ContentMode::Redraw) setNeedsDisplay();
    sizeChangeHandlers_.run(*this);
    if (!autoresizesSubviews_) return;
    const Size newSize = bounds().size;
    for (auto& s : std::vector<std::shared_ptr<View>>(subviews_)) s->applyAutoresizing(oldSize, newSize);
}

void View::invalidateIntrinsicContentSize() { ConstraintSolver::intrinsicContentSizeDidChange(*this); }

uint64_t View::addSizeChangeHandler(std::function<void(View&)> handler) {
    return sizeChangeHandlers_.add(std::move(handler));
}

void View::removeSizeChangeHandler(uint64_t id) { sizeChangeHandlers_.remove(id); }

namespace {
// Shares `delta` among the flexible parts in proportion to their current
// lengths (equally when they are all zero).
void distribute(double delta, double* parts[3], const bool flexible[3]) {
    // Negative lengths count as zero. Delta 30 with left 10 and width 20 flexible gives 20 and 40;
    // if both were 0, each would get 15.
    double sum = 0;
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        if (flexible[i]) {
            sum += std::max(0.0, *parts[i]);
            ++count;
        }
    }
    if (count == 0) return;
    for (int i = 0; i < 3; ++i) {
        if (!flexible[i]) continue;
        *parts[i] += sum > 0 ? delta * std::max(0.0, *parts[i]) / sum : delta / count;
    }
}
}  // namespace

// right and bottom only weigh in the shares; the new frame comes from left, top, width and height.
// Old width 100, x 10, width 50, flexible left and right margins, new width 150: left += 50 * 10 /
// 50, so x becomes 20.
void View::applyAutoresizing(Size oldSuper, Size newSuper) {
    if (autoresizingMask_ == None) return;
    const Rect f = frame();
    double left = f.origin.x, width = f.size.width, right = oldSuper.width - f.maxX();
    double top = f.origin.y, height = f.size.height, bottom = oldSuper.height - f.maxY();
    double* h[3] = {&left, &width, &right};
    const bool hf[3] = {(autoresizingMask_ & FlexibleLeftMargin) != 0, (autoresizingMask_ & FlexibleWidth) != 0,
                        (autoresizingMask_ & FlexibleRightMargin) != 0};
    distribute(newSuper.width - oldSuper.width, h, hf);
    double* v[3] = {&top, &height, &bottom};
    const bool vf[3] = {(autoresizingMask_ & FlexibleTopMargin) != 0, (autoresizingMask_ & FlexibleHeight) != 0,
                        (autoresizingMask_ & FlexibleBottomMargin) != 0};
    distribute(newSuper.height - oldSuper.height, v, vf);
    setFrame({left, top, width, height});
}

// The default fit is the current size, so sizeToFit changes nothing unless this is overridden.
Size View::sizeThatFits(Size) const { return bounds().size; }

void View::sizeToFit() {
    const Rect f = frame();
    const Size s = sizeThatFits(bounds().size);
    setFrame({f.origin, s});
}

// --- display ----------------------------------------------------------------

void View::drawRect(const Rect&) {}

void View::setNeedsDisplay() { layer_->setNeedsDisplay(); }

// The layer wants drawing: ancestors from the superview up are marked so displayIfNeeded can find
// this branch.
void View::layerNeedsDisplay(Layer&) {
    markNeedDisplayFrom(superview_);
    scheduleDisplayPass();
}

void View::markNeedDisplayFrom(View* from) {
    // Stops at the first ancestor already marked.
    for (View* p = from; p && !p->descendantNeedsDisplay_; p = p->superview_) p->descendantNeedsDisplay_ = true;
}

void View::displayIfNeeded() {
    auto keep = sharedSelf<View>();
    // The layer displays first, then drawRect runs over the whole bounds.
    if (layer_->needsDisplay()) {
        layer_->display();
        drawRect(bounds());
        ++drawCount_;
    }
    // Only the branches marked on the way up from a view that asked to be drawn: a pass after
    // a few labels changed does not walk the whole window. Read after drawing, so what drawRect
    // marked below is drawn in this pass, as before.
    if (!descendantNeedsDisplay_) return;
    descendantNeedsDisplay_ = false;
    for (auto& s : std::vector<std::shared_ptr<View>>(subviews_)) {
        // Descends only into children that need drawing themselves or lead to a marked branch.
        if (s->layer_->needsDisplay() || s->descendantNeedsDisplay_) s->displayIfNeeded();
    }
}

// --- coordinates ------------------------------------------------------------

Point View::convertPoint(Point p, const View* to) const {
    return layer_->convertPoint(p, to ? to->layer_.get() : nullptr);
}

Point View::convertPointFrom(Point p, const View* from) const {
    return layer_->convertPointFrom(p, from ? from->layer_.get() : nullptr);
}

Rect View::convertRect(const Rect& r, const View* to) const {
    return layer_->convertRect(r, to ? to->layer_.get() : nullptr);
}

Rect View::convertRectFrom(const Rect& r, const View* from) const {
    return layer_->convertRectFrom(r, from ? from->layer_.get() : nullptr);
}

// --- hit testing ------------------------------------------------------------

bool View::pointInside(Point point) const { return bounds().contains(point); }

std::shared_ptr<View> View::hitTest(Point point) {
    // Hidden views, non-interactive views and views with alpha below 0.01 never take a touch, and
    // neither does anything inside them.
    if (isHidden() || !userInteractionEnabled_ || alpha() < 0.01) return nullptr;
    // A point outside this view's bounds also misses every subview, even one drawn outside them.
    if (!pointInside(point)) return nullptr;
    // Children are tried front to back, each with the point converted into its own coordinates;
    // the view itself answers when none hits.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        auto child = *it;
        const Point inChild = child->layer_->pointFromSuperlayer(point);
        if (auto hit = child->hitTest(inChild)) return hit;
    }
    return sharedSelf<View>();
}

// --- editing ----------------------------------------------------------------

bool View::endEditing(bool force) {
    // Only a first responder inside this subtree is affected; with none, it returns true. If it
    // refuses to resign, force drops it anyway and returns true; otherwise the result is false.
    auto current = currentFirstResponder();
    auto* view = dynamic_cast<View*>(current.get());
    if (!view || !view->isDescendantOf(this)) return true;
    if (view->resignFirstResponder()) return true;
    if (force) view->forgetFirstResponder();
    return force;
}

// --- gestures ---------------------------------------------------------------

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer) return;
    // A recogniser attached to another view moves to this one; adding it here twice has no effect.
    if (auto old = recognizer->view(); old && old.get() != this) old->removeGestureRecognizer(recognizer.get());
    if (std::find(recognizers_.begin(), recognizers_.end(), recognizer) != recognizers_.end()) return;
    recognizers_.push_back(recognizer);
    recognizer->attachToView(this);
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
    auto it = std::find_if(recognizers_.begin(), recognizers_.end(), [recognizer](const auto& r) { return r.get() == recognizer; });
    if (it == recognizers_.end()) return;
    // The recogniser is detached at once but released only at the end of the turn.
    auto keep = *it;
    recognizers_.erase(it);
    keep->attachToView(nullptr);
    foundation::RunLoop::main().deferRelease(keep);
}

bool View::gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }

bool View::allowsAncestorGestureRecognizer(const GestureRecognizer&) const { return true; }

// --- associated values ------------------------------------------------------

void View::setAssociatedValue(const std::string& key, std::any value) {
    // An empty std::any removes the key instead of storing an empty value.
    if (!value.has_value()) {
        associated_.erase(key);
    } else {
        associated_[key] = std::move(value);
    }
}

const std::any* View::associatedValue(const std::string& key) const {
    auto it = associated_.find(key);
    // Null when the key is absent.
    return it == associated_.end() ? nullptr : &it->second;
}

// --- dumps and animation hooks ----------------------------------------------

void View::appendDebugProperties(DebugProperties& out) const {
    // The frame is always listed; every other property appears only when it differs from its
    // default.
    out.emplace_back("frame", DebugFormat::rect(frame()));
    if (!(bounds().origin == Point{})) out.emplace_back("boundsOrigin", DebugFormat::point(bounds().origin));
    if (!transform().isIdentity()) out.emplace_back("transform", DebugFormat::affine(transform()));
    if (tag_ != 0) out.emplace_back("tag", std::to_string(tag_));
    if (!accessibilityIdentifier_.empty()) out.emplace_back("id", accessibilityIdentifier_);
    if (isHidden()) out.emplace_back("hidden", "1");
    if (alpha() != 1) out.emplace_back("alpha", DebugFormat::number(alpha()));
    if (auto bg = backgroundColor()) out.emplace_back("bg", bg->describe());
    if (!userInteractionEnabled_) out.emplace_back("interaction", "0");
    if (clipsToBounds()) out.emplace_back("clips", "1");
    if (layer_->cornerRadius() != 0) out.emplace_back("cornerRadius", DebugFormat::number(layer_->cornerRadius()));
    if (layer_->borderWidth() != 0) {
        out.emplace_back("border", DebugFormat::number(layer_->borderWidth()) + " " +
                                       (layer_->borderColor() ? layer_->borderColor()->describe() : std::string("nil")));
    }
}

void View::runActionForLayer(Layer& layer, const std::string& keyPath, const AnimationValue& oldValue) {
    // Property changes on a view's own layer are passed to ViewAnimation together with the old
    // value.
    ViewAnimation::viewPropertyChanged(*this, layer, keyPath, oldValue);
}

}  // namespace ui
