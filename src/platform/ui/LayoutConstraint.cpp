/*
 * Holds one-way layout rules. Each rule sets one edge, size or center of a view's frame, either to
 * a constant or to another view's attribute times a multiplier plus a constant. Active constraints
 * live in a list stored as an associated value on their item, and that list holds them strongly; a
 * constraint itself refers to its item and toItem only weakly. Activating a constraint, or
 * changing its constant or multiplier, re-applies every constraint of the item in list order.
 * There is no solver: later rules overwrite earlier ones, and inequalities act only when violated.
 */
#include "ui/LayoutConstraint.h"

#include <algorithm>

#include "ui/View.h"

namespace ui {

namespace {

constexpr const char* kKey = "ui.layoutConstraints";
using List = std::vector<std::shared_ptr<LayoutConstraint>>;

// A view's rect in the coordinates of `space` (its own superview's frame
// space when null).
Rect rectIn(const View& view, const View* space) {
    // A frame is already in the superview's coordinates.
    if (!space) return view.frame();
    // When toItem is the item's own superview, its bounds are used. For example, Left equal to the
    // superview's Left gives bounds.minX, usually 0.
    if (&view == space) return view.bounds();
    return view.convertRect(view.bounds(), space);
}

}  // namespace

std::shared_ptr<LayoutConstraint> LayoutConstraint::make(const std::shared_ptr<View>& item, LayoutAttribute attribute,
                                                         LayoutRelation relation, const std::shared_ptr<View>& toItem,
                                                         LayoutAttribute toAttribute, double multiplier,
                                                         double constant) {
    auto c = foundation::Object::create<LayoutConstraint>();
    c->item_ = item;
    c->toItem_ = toItem;
    c->attribute_ = attribute;
    // With no toItem, toAttribute is forced to None, so targetValue returns the constant alone.
    c->toAttribute_ = toItem ? toAttribute : LayoutAttribute::None;
    c->relation_ = relation;
    c->multiplier_ = multiplier;
    c->constant_ = constant;
    return c;
}

std::shared_ptr<LayoutConstraint> LayoutConstraint::make(const std::shared_ptr<View>& item, LayoutAttribute attribute,
                                                         double constant) {
    // For example, make(v, Width, 100) fixes v's width at 100.
    return make(item, attribute, LayoutRelation::Equal, nullptr, LayoutAttribute::None, 1, constant);
}

std::vector<std::shared_ptr<LayoutConstraint>> LayoutConstraint::constraintsOf(const View& view) {
    // Returns a copy of the stored list, or an empty list when none is stored.
    const List* list = view.associated<List>(kKey);
    return list ? *list : List{};
}

void LayoutConstraint::setActive(bool active) {
    auto item = item_.lock();
    // Does nothing when the state is unchanged or the item is gone, so a constraint whose item has
    // died cannot be activated.
    if (active == active_ || !item) return;
    List list = constraintsOf(*item);
    auto self = sharedSelf<LayoutConstraint>();
    if (active) {
        list.push_back(self);
    } else {
        // Removes every entry equal to this constraint.
        std::erase(list, self);
    }
    active_ = active;
    // The edited copy replaces the stored list. Deactivating does not restore the frame.
    item->setAssociatedValue(kKey, list);
    if (active) applyItem(*item);
}

void LayoutConstraint::setConstant(double c) {
    if (constant_ == c) return;
    constant_ = c;
    apply();
    // The handler runs after the frame has been updated.
    if (changeHandler_) changeHandler_();
}

void LayoutConstraint::setMultiplier(double m) {
    if (multiplier_ == m) return;
    multiplier_ = m;
    apply();
    if (changeHandler_) changeHandler_();
}

LayoutAttribute LayoutConstraint::normalized(LayoutAttribute a) {
    if (a == LayoutAttribute::Leading) return LayoutAttribute::Left;
    if (a == LayoutAttribute::Trailing) return LayoutAttribute::Right;
    return a;
}

double LayoutConstraint::valueOf(const Rect& r, LayoutAttribute a) {
    switch (normalized(a)) {
        case LayoutAttribute::Left: return r.minX();
        case LayoutAttribute::Right: return r.maxX();
        case LayoutAttribute::Top: return r.minY();
        case LayoutAttribute::Bottom: return r.maxY();
        case LayoutAttribute::Width: return r.width();
        case LayoutAttribute::Height: return r.height();
        case LayoutAttribute::CenterX: return r.midX();
        case LayoutAttribute::CenterY: return r.midY();
        // None, and any attribute not listed here, measures 0.
        default: return 0;
    }
}

void LayoutConstraint::apply() {
    if (!active_) return;
    if (auto item = item_.lock()) applyItem(*item);
}

double LayoutConstraint::targetValue(const View& item) const {
    auto to = toItem_.lock();
    // The multiplier applies only with a toItem. For example, a toItem Right of 200 with
    // multiplier 1 and constant -8 gives 192.
    if (!to || toAttribute_ == LayoutAttribute::None) return constant_;
    auto space = item.superview();
    return valueOf(rectIn(*to, space.get()), toAttribute_) * multiplier_ + constant_;
}

void LayoutConstraint::applyItem(View& item) {
    // Loops over a copy of the list. The frame is reread each step, so each rule sees the result
    // of the ones before it.
    const List list = constraintsOf(item);
    auto has = [&](LayoutAttribute a) {
        return std::any_of(list.begin(), list.end(), [a](const auto& c) { return normalized(c->attribute_) == a; });
    };
    for (const auto& c : list) {
        // Rules whose toItem has died are skipped; constant-only rules still apply.
        if (c->toItem_.expired() && c->toAttribute_ != LayoutAttribute::None) continue;
        Rect f = item.frame();
        const LayoutAttribute a = normalized(c->attribute_);
        const double current = valueOf(f, a);
        const double target = c->targetValue(item);
        // An unmet inequality is applied as if it were an equality.
        if ((c->relation_ == LayoutRelation::GreaterThanOrEqual && current >= target) ||
            (c->relation_ == LayoutRelation::LessThanOrEqual && current <= target)) {
            continue;
        }
        switch (a) {
            case LayoutAttribute::Left: f.origin.x = target; break;
            case LayoutAttribute::Top: f.origin.y = target; break;
            case LayoutAttribute::Right:
                // With a Left rule present, Right stretches the width: Left 10 and Right 110 give
                // width 100. Without one, it moves the frame and keeps the width.
                if (has(LayoutAttribute::Left)) {
                    f.size.width = target - f.minX();
                } else {
                    f.origin.x = target - f.width();
                }
                break;
            case LayoutAttribute::Bottom:
                if (has(LayoutAttribute::Top)) {
                    f.size.height = target - f.minY();
                } else {
                    f.origin.y = target - f.height();
                }
                break;
            case LayoutAttribute::Width:
                // Width with a Right rule but no Left rule keeps the right edge: maxX 200 and
                // target 50 give origin.x 150.
                if (has(LayoutAttribute::Right) && !has(LayoutAttribute::Left)) f.origin.x = f.maxX() - target;
                f.size.width = target;
                break;
            case LayoutAttribute::Height:
                if (has(LayoutAttribute::Bottom) && !has(LayoutAttribute::Top)) f.origin.y = f.maxY() - target;
                f.size.height = target;
                break;
            // For example, target 100 and width 40 give origin.x 80.
            case LayoutAttribute::CenterX: f.origin.x = target - f.width() / 2; break;
            case LayoutAttribute::CenterY: f.origin.y = target - f.height() / 2; break;
            default: break;
        }
        if (!(f == item.frame())) item.setFrame(f);
    }
}

void LayoutConstraint::applyAll(View& container) {
    // The container is applied only when it has constraints. Recursion then covers every subview
    // depth-first, using a copied subview list.
    if (!constraintsOf(container).empty()) applyItem(container);
    for (const auto& s : std::vector<std::shared_ptr<View>>(container.subviews())) applyAll(*s);
}

}  // namespace ui
