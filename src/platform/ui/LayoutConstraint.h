#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Object.h"
#include "ui/Geometry.h"

namespace ui {

class View;

enum class LayoutAttribute { Left, Right, Top, Bottom, Leading, Trailing, Width, Height, CenterX, CenterY, None };
enum class LayoutRelation { LessThanOrEqual, Equal, GreaterThanOrEqual };

// A handle on one layout rule:
//   item.attribute (relation) toItem.toAttribute * multiplier + constant
// (no toItem: the constant alone). Values are read in the item's superview's
// coordinates; leading/trailing are left/right. Handles come in two kinds,
// which treat a changed constant differently:
//
// - Layout-file handles (made by an interface layout, or by make() in code,
//   and switched on with setActive): there is no solver behind them. An
//   active constraint is applied to its item's frame when it is activated,
//   and setConstant (or setMultiplier) applies it again at once; applyAll
//   re-applies a container's. Inside an animation block that frame change
//   animates.
// - Maker handles (LayoutConstraintMaker::make): owned by the superview's
//   ConstraintSolver and never active here. setConstant changes nothing at
//   once; it schedules the superview's layout pass, where the solver places
//   the views (after a change inside an animation block, the superview's
//   layoutIfNeeded() animates them).
//
// Applying a layout-file handle re-applies all of the item's active
// constraints in creation order; an edge moves the item keeping its size
// unless the opposite edge is constrained too (then it resizes), a size keeps
// the origin (or the right/bottom edge when only that is constrained), a
// centre moves it. A relation other than Equal only applies when it is
// violated.
//
// Ownership: an active constraint is owned by its item, a maker handle by its
// solver; items are held weakly, and a constraint whose item is gone does
// nothing.
class LayoutConstraint : public foundation::Object {
public:
    static std::shared_ptr<LayoutConstraint> make(const std::shared_ptr<View>& item, LayoutAttribute attribute,
                                                  LayoutRelation relation, const std::shared_ptr<View>& toItem,
                                                  LayoutAttribute toAttribute, double multiplier, double constant);
    // item.attribute == constant
    static std::shared_ptr<LayoutConstraint> make(const std::shared_ptr<View>& item, LayoutAttribute attribute,
                                                  double constant);

    LayoutConstraint() = default;

    std::shared_ptr<View> firstItem() const { return item_.lock(); }
    std::shared_ptr<View> secondItem() const { return toItem_.lock(); }
    LayoutAttribute firstAttribute() const { return attribute_; }
    LayoutAttribute secondAttribute() const { return toAttribute_; }
    LayoutRelation relation() const { return relation_; }
    double multiplier() const { return multiplier_; }
    void setMultiplier(double m);
    double constant() const { return constant_; }
    void setConstant(double c);
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string id) { identifier_ = std::move(id); }

    bool isActive() const { return active_; }
    void setActive(bool active);

    // Applies this item's active constraints now.
    void apply();
    // Re-applies the active constraints of every view under `container`
    // (its own included), e.g. from its layoutSubviews after a size change.
    static void applyAll(View& container);
    // The active constraints owned by a view, in creation order.
    static std::vector<std::shared_ptr<LayoutConstraint>> constraintsOf(const View& view);

    // Leading and trailing are left and right (no right-to-left layout here).
    static LayoutAttribute normalized(LayoutAttribute attribute);
    // The attribute's value for a rect (an edge, a size or a centre; 0 for None).
    static double valueOf(const Rect& rect, LayoutAttribute attribute);

    // Set by the solver that owns a constraint made by LayoutConstraintMaker
    // (such a constraint is never active here): runs after the constant or
    // multiplier changes, to schedule the owner's layout pass.
    void setChangeHandler(std::function<void()> handler) { changeHandler_ = std::move(handler); }

private:
    double targetValue(const View& item) const;
    static void applyItem(View& item);

    std::weak_ptr<View> item_;
    std::weak_ptr<View> toItem_;
    LayoutAttribute attribute_ = LayoutAttribute::None;
    LayoutAttribute toAttribute_ = LayoutAttribute::None;
    LayoutRelation relation_ = LayoutRelation::Equal;
    double multiplier_ = 1;
    double constant_ = 0;
    std::string identifier_;
    bool active_ = false;
    std::function<void()> changeHandler_;
};

}  // namespace ui
