#pragma once

#include <memory>
#include <vector>

#include "ui/LayoutConstraint.h"

namespace ui {

class View;

// One line of a LayoutConstraintMaker block: an item's attribute (or group of
// attributes: edges, size, centre) related to a target, then an offset or
// inset. Each attribute becomes one LayoutConstraint, owned by the solver of
// the item's superview once the block ends.
//
//   make.top().equalTo(title, LayoutAttribute::Bottom).offset(8);   // below title by 8
//   make.edges().equalToSuperview().inset(10);
//   make.width().equalTo(44);                                        // fixed
//   make.left().equalTo(20);                                         // superview's left + 20
//   make.right().lessThanOrEqualTo(button, LayoutAttribute::Left).offset(-5);
//
// A number target is a fixed size for width and height and an offset from
// the superview's same attribute otherwise. offset(c) sets every constant to
// the target's number (0 for a view target) + c; inset(c) moves the edges
// inwards (left/top + c, right/bottom - c) and leaves sizes and centres alone.
// Calling the relation twice replaces the first one.
class LayoutConstraintExpression {
public:
    LayoutConstraintExpression(const std::shared_ptr<View>& item, std::vector<LayoutAttribute> attributes);

    LayoutConstraintExpression& equalTo(double value);
    LayoutConstraintExpression& equalTo(const std::shared_ptr<View>& other);
    LayoutConstraintExpression& equalTo(const std::shared_ptr<View>& other, LayoutAttribute attribute);
    LayoutConstraintExpression& equalToSuperview();
    LayoutConstraintExpression& lessThanOrEqualTo(double value);
    LayoutConstraintExpression& lessThanOrEqualTo(const std::shared_ptr<View>& other);
    LayoutConstraintExpression& lessThanOrEqualTo(const std::shared_ptr<View>& other, LayoutAttribute attribute);
    LayoutConstraintExpression& greaterThanOrEqualTo(double value);
    LayoutConstraintExpression& greaterThanOrEqualTo(const std::shared_ptr<View>& other);
    LayoutConstraintExpression& greaterThanOrEqualTo(const std::shared_ptr<View>& other, LayoutAttribute attribute);

    LayoutConstraintExpression& offset(double value);
    LayoutConstraintExpression& inset(double value);

    // The handle of the first attribute (null before a relation is given).
    std::shared_ptr<LayoutConstraint> constraint() const;
    const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const { return constraints_; }

private:
    LayoutConstraintExpression& relate(LayoutRelation relation, const std::shared_ptr<View>& other,
                                       LayoutAttribute attribute, double value);

    std::weak_ptr<View> item_;
    std::vector<LayoutAttribute> attributes_;
    std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
    std::vector<double> bases_;
};

}  // namespace ui
