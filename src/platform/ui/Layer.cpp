/*
 * Implements a layer's model properties, its place in a tree of sublayers, point mapping through
 * anchor point, position and transform, and the animations attached to it. Each animatable setter
 * passes its field, value and key path to setAnimatable. didChangeValue takes a key path and old
 * value and hands them to the delegate, or adds an implicit BasicAnimation. Added animations are
 * cloned, given a begin time, and usually a run-loop job that calls animationTimeElapsed when
 * their active time ends. Removal cancels that job and reports an unfinished stop on a later turn.
 * presentationValueAt lays each animation's value over the model value, in the order the
 * animations were added.
 */
#include "ui/Layer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/RunLoop.h"
#include "ui/AnimationEngine.h"
#include "ui/BasicAnimation.h"
#include "ui/LayerDelegate.h"

namespace ui {

namespace {
// Ids count up from 1 across all layers, so a timer can find its animation by id after other
// entries have been removed.
uint64_t nextAnimationId() {
    static uint64_t id = 0;
    return ++id;
}
}  // namespace

Layer::Layer() = default;

Layer::~Layer() {
    // Normally teardown() already did this; a layer not made by Object::create
    // still must not leave dangling back pointers.
    for (auto& s : sublayers_) {
        if (s && s->superlayer_ == this) s->superlayer_ = nullptr;
    }
}

// Clears the sublayers' back pointers and drops every animation in this subtree; the sublayers
// stay in the list.
void Layer::teardown() {
    for (auto& s : sublayers_) s->superlayer_ = nullptr;
    dropAnimationsInTree();
}

// --- geometry ---------------------------------------------------------------

void Layer::setBounds(const Rect& r) {
    // The delegate hears only of a change in size, and gets the old size; moving the bounds origin
    // alone does not notify it.
    const Size old = bounds_.size;
    setAnimatable(bounds_, r, "bounds");
    if (!(old == r.size) && delegate_) delegate_->layerBoundsSizeDidChange(*this, old);
}

void Layer::setPosition(Point p) { setAnimatable(position_, p, "position"); }
void Layer::setAnchorPoint(Point p) { setAnimatable(anchorPoint_, p, "anchorPoint"); }
void Layer::setZPosition(double z) { setAnimatable(zPosition_, z, "zPosition"); }
void Layer::setTransform(const Transform3D& t) { setAnimatable(transform_, t, "transform"); }
void Layer::setSublayerTransform(const Transform3D& t) {
    setAnimatable(sublayerTransform_, t, "sublayerTransform");
}

Rect Layer::frame() const {
    // The frame is the bounds box around the anchor point, taken through the transform and moved
    // to the position. Example: bounds 100x50, anchor 0.5,0.5, position 200,100 and no transform
    // give frame 150,75,100,50.
    const Rect local{-anchorPoint_.x * bounds_.size.width, -anchorPoint_.y * bounds_.size.height,
                     bounds_.size.width, bounds_.size.height};
    // Under rotation or scale the frame is the box around the transformed corners, so it can be
    // larger than the bounds.
    const Rect box =
        transform_.isIdentity() ? local : local.mappedBoundingBox([this](Point p) { return transform_.apply(p); });
    return box.offsetBy(position_.x, position_.y);
}

void Layer::setFrame(const Rect& f) {
    // Without a transform, this undoes frame(): the bounds take the size and keep their origin.
    // Frame 10,20,100,50 with anchor 0.5,0.5 gives position 60,45.
    if (transform_.isIdentity()) {
        setBounds({bounds_.origin, f.size});
        setPosition({f.origin.x + anchorPoint_.x * f.size.width, f.origin.y + anchorPoint_.y * f.size.height});
    } else {
        // With a transform, only the position is set, from the frame's origin and size; the bounds
        // are left as they are.
        setPosition({f.origin.x + anchorPoint_.x * f.size.width, f.origin.y + anchorPoint_.y * f.size.height});
    }
}

// --- look -------------------------------------------------------------------

void Layer::setOpacity(double o) { setAnimatable(opacity_, o, "opacity"); }
void Layer::setHidden(bool h) { setAnimatable(hidden_, h, "hidden"); }
void Layer::setCornerRadius(double r) { setAnimatable(cornerRadius_, r, "cornerRadius"); }
void Layer::setBorderWidth(double w) { setAnimatable(borderWidth_, w, "borderWidth"); }
void Layer::setBorderColor(std::optional<Color> c) { setAnimatable(borderColor_, c, "borderColor"); }
void Layer::setBackgroundColor(std::optional<Color> c) {
    setAnimatable(backgroundColor_, c, "backgroundColor");
}
void Layer::setShadowColor(std::optional<Color> c) { setAnimatable(shadowColor_, c, "shadowColor"); }
void Layer::setShadowOffset(Size s) { setAnimatable(shadowOffset_, s, "shadowOffset"); }
void Layer::setShadowOpacity(double o) { setAnimatable(shadowOpacity_, o, "shadowOpacity"); }
void Layer::setShadowRadius(double r) { setAnimatable(shadowRadius_, r, "shadowRadius"); }
void Layer::setShadowPath(std::optional<Path> p) { setAnimatable(shadowPath_, p, "shadowPath"); }
void Layer::setContents(AnimationValue::Object c) { setAnimatable(contents_, c, "contents"); }

void Layer::setContentsImage(std::shared_ptr<const Image> image) {
    // The image is also held weakly, so contentsImage() can return it typed while it is still
    // alive.
    contentsImage_ = image;
    setContents(std::move(image));
}

std::shared_ptr<const Image> Layer::contentsImage() const {
    auto image = contentsImage_.lock();
    // Returns the image only while it is alive and is still the very object held in contents; once
    // other contents are set, it returns null.
    return image && static_cast<const void*>(image.get()) == contents_.get() ? image : nullptr;
}

void Layer::setNeedsDisplay() {
    needsDisplay_ = true;
    // The delegate is told on every call, even when a display is already pending.
    if (delegate_) delegate_->layerNeedsDisplay(*this);
}

// Clears the pending flag and counts each display.
void Layer::display() {
    needsDisplay_ = false;
    ++displayCount_;
}

// When there is a delegate, it decides the action, and no implicit animation is added here.
void Layer::didChangeValue(const std::string& keyPath, const AnimationValue& oldValue) {
    if (delegate_) {
        delegate_->runActionForLayer(*this, keyPath, oldValue);
        return;
    }
    // An implicit animation needs the option on, a superlayer (so a root layer never animates
    // implicitly) and a transaction that allows actions.
    if (!implicitAnimations_ || !superlayer_ || Transaction::disableActions()) return;
    // Starts from the old value and takes its duration and curve from the current transaction. It
    // is keyed by the key path, so a later change of the same property replaces it.
    auto anim = BasicAnimation::make(keyPath);
    anim->setFromValue(oldValue);
    anim->setDuration(Transaction::animationDuration());
    anim->setTimingFunction(Transaction::animationTimingFunction().value_or(TimingFunction::defaultCurve()));
    addAnimation(anim, keyPath);
}

// --- tree -------------------------------------------------------------------

std::shared_ptr<Layer> Layer::superlayer() const {
    // superlayer_ is a raw back pointer; a shared pointer is made from it only when asked.
    return superlayer_ ? superlayer_->sharedSelf<Layer>() : nullptr;
}

void Layer::attach(std::shared_ptr<Layer> layer, size_t index) {
    // Refuses null, the layer itself, and any ancestor of this layer, since adding an ancestor
    // would make a cycle.
    if (!layer || layer.get() == this || isDescendantOf(layer.get())) return;
    // Leaves its old parent first, so moving a layer within this same parent shifts the later
    // indices; an index past the end appends.
    layer->detachFromSuperlayer();
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<long>(index), layer);
    layer->superlayer_ = this;
}

void Layer::detachFromSuperlayer() {
    if (!superlayer_) return;
    auto& siblings = superlayer_->sublayers_;
    // The back pointer is cleared whether or not the parent's list still holds this layer.
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& s) { return s.get() == this; });
    superlayer_ = nullptr;
    if (it != siblings.end()) {
        // Stays alive until the end of the turn even if this was the last owner.
        foundation::RunLoop::main().deferRelease(*it);
        siblings.erase(it);
    }
}

void Layer::addSublayer(const std::shared_ptr<Layer>& layer) {
    attach(layer, sublayers_.size());
}

void Layer::insertSublayer(const std::shared_ptr<Layer>& layer, size_t index) { attach(layer, index); }

void Layer::insertSublayerBelow(const std::shared_ptr<Layer>& layer, const Layer* sibling) {
    if (!layer) return;
    // keep holds the layer while it is detached, because the caller's reference may be the very
    // list entry that the detach erases.
    auto keep = layer;
    layer->detachFromSuperlayer();
    // The sibling is looked up after the detach, so its index already reflects the removal; an
    // unknown sibling means the end.
    auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [&](const auto& s) { return s.get() == sibling; });
    attach(keep, it == sublayers_.end() ? sublayers_.size() : static_cast<size_t>(it - sublayers_.begin()));
}

void Layer::insertSublayerAbove(const std::shared_ptr<Layer>& layer, const Layer* sibling) {
    if (!layer) return;
    auto keep = layer;
    layer->detachFromSuperlayer();
    auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [&](const auto& s) { return s.get() == sibling; });
    // Plus one puts the layer just after the sibling.
    attach(keep, it == sublayers_.end() ? sublayers_.size() : static_cast<size_t>(it - sublayers_.begin()) + 1);
}

void Layer::replaceSublayer(const Layer* old, const std::shared_ptr<Layer>& replacement) {
    auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [&](const auto& s) { return s.get() == old; });
    if (it == sublayers_.end() || !replacement) return;
    // The index is taken before removal. Removing the old layer drops its animations and frees
    // that slot for the replacement.
    const auto index = static_cast<size_t>(it - sublayers_.begin());
    (*it)->removeFromSuperlayer();
    attach(replacement, index);
}

void Layer::removeFromSuperlayer() {
    if (!superlayer_) return;
    // Every animation in the subtree is removed, each unfinished one reporting a stop on a later
    // turn, before the layer leaves the tree.
    dropAnimationsInTree();
    detachFromSuperlayer();
}

bool Layer::isDescendantOf(const Layer* ancestor) const {
    // A layer counts as its own descendant.
    for (const Layer* l = this; l; l = l->superlayer_) {
        if (l == ancestor) return true;
    }
    return false;
}

// --- coordinates ------------------------------------------------------------

Point Layer::pointToSuperlayer(Point p) const {
    // From bounds space to the superlayer: subtract the bounds origin and the anchor offset, apply
    // the transform, then add the position. Example: bounds 0,0,100,50, anchor 0.5,0.5 and
    // position 200,100 map point 0,0 to 150,75.
    const Point local{p.x - bounds_.origin.x - anchorPoint_.x * bounds_.size.width,
                      p.y - bounds_.origin.y - anchorPoint_.y * bounds_.size.height};
    const Point moved = transform_.isIdentity() ? local : transform_.apply(local);
    return {moved.x + position_.x, moved.y + position_.y};
}

Point Layer::pointFromSuperlayer(Point p) const {
    // The inverse of pointToSuperlayer, step for step in reverse order: with the same layer,
    // 150,75 maps back to 0,0.
    Point local{p.x - position_.x, p.y - position_.y};
    if (!transform_.isIdentity()) {
        // A collapsed layer (scale 0) has no inside: no point maps into it,
        // so it cannot take touches.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        local = transform_.unapply(local).value_or(Point{nan, nan});
    }
    return {local.x + bounds_.origin.x + anchorPoint_.x * bounds_.size.width,
            local.y + bounds_.origin.y + anchorPoint_.y * bounds_.size.height};
}

Point Layer::convertPoint(Point p, const Layer* other) const {
    // Maps one level at a time up to the root. The root's own geometry is never applied, so the
    // result is in the root's bounds space.
    for (const Layer* l = this; l && l->superlayer_; l = l->superlayer_) p = l->pointToSuperlayer(p);
    // A null other leaves the point in root space; otherwise it is mapped down into other.
    return other ? other->convertPointFrom(p, nullptr) : p;
}

Point Layer::convertPointFrom(Point p, const Layer* other) const {
    if (other) p = other->convertPoint(p, nullptr);
    std::vector<const Layer*> chain;
    // Collects the chain from this layer up to just below the root, then applies the inverse maps
    // from the top down.
    for (const Layer* l = this; l && l->superlayer_; l = l->superlayer_) chain.push_back(l);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = (*it)->pointFromSuperlayer(p);
    return p;
}

Rect Layer::convertRect(const Rect& r, const Layer* other) const {
    // A rect becomes the box around its mapped corners, so rotation between the two layers can
    // make it larger.
    return r.mappedBoundingBox([&](Point p) { return convertPoint(p, other); });
}

Rect Layer::convertRectFrom(const Rect& r, const Layer* other) const {
    return r.mappedBoundingBox([&](Point p) { return convertPointFrom(p, other); });
}

// --- animations -------------------------------------------------------------

void Layer::addAnimation(const std::shared_ptr<const Animation>& animation, const std::string& key) {
    if (!animation) return;
    auto& engine = AnimationEngine::shared();
    const double now = engine.now();
    // A keyed animation replaces the one with the same key, which reports an unfinished stop on a
    // later turn; an empty key never replaces anything.
    if (!key.empty()) removeAnimation(key);
    Active a;
    a.id = nextAnimationId();
    a.key = key;
    // The layer stores the result of clone(), not the caller's object.
    a.animation = animation->clone();
    // A positive beginTime is used as an absolute engine time; 0 or less starts the animation now.
    a.begin = a.animation->beginTime() > 0 ? a.animation->beginTime() : now;
    // Each completion group of the open transactions counts this animation as pending until
    // deliverStop reports its end.
    a.completions = Transaction::activeCompletions();
    for (auto& c : a.completions) ++c->pending;
    const double active = a.animation->activeDuration();
    // Finite animations get a timer at the end of their active time. An infinite one gets none and
    // runs until it is removed, unless the engine is instant; then every animation is timed with
    // no delay.
    if (!std::isinf(active) || engine.isInstant()) {
        // Example: begin 10, active duration 0.3 and now 10.1 give a delay of 0.2; an end already
        // in the past gives 0.
        const double delay = engine.isInstant() ? 0 : std::max(0.0, a.begin + active - now);
        const uint64_t id = a.id;
        // The timer names the animation by id, so if that entry has already been removed,
        // animationTimeElapsed finds nothing and returns.
        a.job = foundation::RunLoop::main().postAfter(
            delay,
            weakly(&Layer::animationTimeElapsed, id),
            foundation::RunLoopMode::Common);
    }
    // The engine is given the stored clone, which is read before the entry is moved into the list.
    std::shared_ptr<const Animation> recorded = a.animation;
    animations_.push_back(std::move(a));
    engine.layerAddedAnimation(sharedSelf<Layer>(), key, recorded);
}

void Layer::deliverStop(const Active& a, bool finished) {
    if (const auto& fn = a.animation->didStop()) fn(finished);
    for (const auto& c : a.completions) c->animationEnded();
}

void Layer::animationTimeElapsed(uint64_t id) {
    auto it = std::find_if(animations_.begin(), animations_.end(), [id](const Active& a) { return a.id == id; });
    // Unknown ids and already finished animations are ignored, so a stale timer or a second finish
    // does nothing.
    if (it == animations_.end() || it->finished) return;
    it->job = 0;
    // A copy is kept for the stop report, because the erase below ends the iterator's entry.
    Active ended = *it;
    // An animation kept after completion stays in the list marked finished, so it still takes part
    // in presentation values and is never reported again.
    if (it->animation->isRemovedOnCompletion()) {
        animations_.erase(it);
    } else {
        it->finished = true;
    }
    deliverStop(ended, true);
}

void Layer::finishAllAnimations() {
    // Ids are gathered first, because each finish may erase its entry and a stop callback may
    // change the list.
    std::vector<uint64_t> ids;
    for (const auto& a : animations_) {
        if (!a.finished) ids.push_back(a.id);
    }
    for (auto id : ids) {
        auto it = std::find_if(animations_.begin(), animations_.end(), [id](const Active& a) { return a.id == id; });
        if (it == animations_.end()) continue;
        // The pending timer is cancelled, and the animation ends now as if its time had elapsed.
        if (it->job) foundation::RunLoop::main().cancel(it->job);
        animationTimeElapsed(id);
    }
}

void Layer::removeAnimation(const std::string& key) {
    auto it = std::find_if(animations_.begin(), animations_.end(), [&](const Active& a) { return a.key == key; });
    if (it == animations_.end()) return;
    // Moved out and erased first, so the key is gone before its stop is reported.
    Active removed = std::move(*it);
    animations_.erase(it);
    if (removed.job) foundation::RunLoop::main().cancel(removed.job);
    // A finished animation has already reported its stop, so removing it reports nothing more.
    if (removed.finished) return;
    // Reported on the next turn, after the code that removed it.
    foundation::RunLoop::main().post([removed = std::move(removed)] { deliverStop(removed, false); });
}

void Layer::removeAllAnimations() {
    // The list is emptied before any stop is posted, so the layer holds no animations from here
    // on, even though the stops arrive later.
    auto all = std::move(animations_);
    animations_.clear();
    for (auto& a : all) {
        if (a.job) foundation::RunLoop::main().cancel(a.job);
        if (a.finished) continue;
        foundation::RunLoop::main().post([a = std::move(a)] { deliverStop(a, false); });
    }
}

void Layer::dropAnimationsInTree() {
    removeAllAnimations();
    // Recurses through every sublayer, so a whole subtree loses its animations.
    for (auto& s : sublayers_) s->dropAnimationsInTree();
}

std::shared_ptr<const Animation> Layer::animationForKey(const std::string& key) const {
    // Unkeyed animations cannot be looked up by key.
    if (key.empty()) return nullptr;
    for (const auto& a : animations_) {
        if (a.key == key) return a.animation;
    }
    return nullptr;
}

std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    for (const auto& a : animations_) {
        if (!a.key.empty()) keys.push_back(a.key);
    }
    return keys;
}

std::vector<Layer::AnimationRecord> Layer::animations() const {
    std::vector<AnimationRecord> out;
    for (const auto& a : animations_) out.push_back({a.key, a.animation, a.begin});
    return out;
}

// Maps a key path to its model value; an unknown path gives an empty value. Transform parts are
// read from the matrix: rotation is atan2(m12, m11), so m11 0 and m12 1 give π/2, and scale.x is
// the length of (m11, m12).
AnimationValue Layer::valueForKeyPath(const std::string& k) const {
    const auto& t = transform_;
    if (k == "bounds") return bounds_;
    if (k == "bounds.size") return bounds_.size;
    if (k == "bounds.origin") return bounds_.origin;
    if (k == "bounds.size.width") return bounds_.size.width;
    if (k == "bounds.size.height") return bounds_.size.height;
    if (k == "position") return position_;
    if (k == "position.x") return position_.x;
    if (k == "position.y") return position_.y;
    if (k == "anchorPoint") return anchorPoint_;
    if (k == "zPosition") return zPosition_;
    if (k == "transform") return transform_;
    if (k == "transform.rotation" || k == "transform.rotation.z") return std::atan2(t.m12, t.m11);
    if (k == "transform.scale" || k == "transform.scale.x") return std::hypot(t.m11, t.m12);
    if (k == "transform.scale.y") return std::hypot(t.m21, t.m22);
    if (k == "transform.translation") return Size{t.m41, t.m42};
    if (k == "transform.translation.x") return t.m41;
    if (k == "transform.translation.y") return t.m42;
    if (k == "transform.translation.z") return t.m43;
    if (k == "sublayerTransform") return sublayerTransform_;
    if (k == "opacity") return opacity_;
    // hidden is read as a number, 1 or 0.
    if (k == "hidden") return hidden_ ? 1.0 : 0.0;
    if (k == "cornerRadius") return cornerRadius_;
    if (k == "borderWidth") return borderWidth_;
    if (k == "borderColor") return borderColor_;
    if (k == "backgroundColor") return backgroundColor_;
    if (k == "shadowColor") return shadowColor_;
    if (k == "shadowOffset") return shadowOffset_;
    if (k == "shadowOpacity") return shadowOpacity_;
    if (k == "shadowRadius") return shadowRadius_;
    if (k == "shadowPath") return shadowPath_;
    if (k == "contents") return contents_;
    return {};
}

AnimationValue Layer::presentationValue(const std::string& keyPath) const {
    return presentationValueAt(keyPath, AnimationEngine::shared().now());
}

AnimationValue Layer::presentationValueAt(const std::string& keyPath, double time) const {
    // Each animation that covers the key path at its own local time (time minus its begin)
    // replaces the value. Later animations win over earlier ones, and each is given the model
    // value, not the value shown so far.
    const AnimationValue model = valueForKeyPath(keyPath);
    AnimationValue shown = model;
    for (const auto& a : animations_) {
        if (auto v = a.animation->valueAt(keyPath, time - a.begin, model)) shown = *v;
    }
    return shown;
}

// --- dumps ------------------------------------------------------------------

void Layer::appendDebugProperties(DebugProperties& out) const {
    // The frame is always listed; the other properties are listed only when they differ from the
    // values compared here.
    out.emplace_back("frame", DebugFormat::rect(frame()));
    if (!(bounds_.origin == Point{})) out.emplace_back("boundsOrigin", DebugFormat::point(bounds_.origin));
    if (!(anchorPoint_ == Point{0.5, 0.5})) out.emplace_back("anchor", DebugFormat::point(anchorPoint_));
    if (!transform_.isIdentity()) out.emplace_back("transform", DebugFormat::transform(transform_));
    if (!sublayerTransform_.isIdentity()) {
        out.emplace_back("sublayerTransform", DebugFormat::transform(sublayerTransform_));
    }
    if (hidden_) out.emplace_back("hidden", "1");
    if (opacity_ != 1) out.emplace_back("opacity", DebugFormat::number(opacity_));
    if (backgroundColor_) out.emplace_back("bg", backgroundColor_->describe());
    if (cornerRadius_ != 0) out.emplace_back("cornerRadius", DebugFormat::number(cornerRadius_));
    if (masksToBounds_) out.emplace_back("masksToBounds", "1");
    if (borderWidth_ != 0) {
        out.emplace_back("border", DebugFormat::number(borderWidth_) + " " +
                                       (borderColor_ ? borderColor_->describe() : std::string("nil")));
    }
    if (shadowOpacity_ != 0) {
        out.emplace_back("shadow", (shadowColor_ ? shadowColor_->describe() : std::string("nil")) + " " +
                                       DebugFormat::size(shadowOffset_) + " " + DebugFormat::number(shadowOpacity_) +
                                       " r" + DebugFormat::number(shadowRadius_));
    }
    if (contents_) out.emplace_back("contents", "1");
    if (mask_) out.emplace_back("mask", mask_->className());
    if (!name_.empty()) out.emplace_back("name", name_);
}

}  // namespace ui
