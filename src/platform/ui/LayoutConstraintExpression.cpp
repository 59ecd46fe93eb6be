/*
 * Turns one line of a maker block into LayoutConstraint handles, one per attribute, and lets
 * offset and inset adjust their constants afterwards. relate builds the handles and records each
 * one's starting constant in bases_, kept index for index with constraints_. offset and inset
 * always compute from those bases, so calling either twice replaces the earlier adjustment instead
 * of adding to it. The handles are not installed here; the maker collects them through
 * constraints().
 */
#include "ui/LayoutConstraintExpression.h"

#include "ui/View.h"

namespace ui {

namespace {

bool isSize(LayoutAttribute a) { return a == LayoutAttribute::Width || a == LayoutAttribute::Height; }

// +1 for edges whose inset moves them towards larger values, -1 for the
// opposite edges, 0 for sizes and centres.
double insetSign(LayoutAttribute a) {
    switch (a) {
        case LayoutAttribute::Left:
        case LayoutAttribute::Leading:
        case LayoutAttribute::Top: return 1;
        case LayoutAttribute::Right:
        case LayoutAttribute::Trailing:
        case LayoutAttribute::Bottom: return -1;
        default: return 0;
    }
}

}  // namespace

LayoutConstraintExpression::LayoutConstraintExpression(const std::shared_ptr<View>& item,
                                                       std::vector<LayoutAttribute> attributes)
    : item_(item), attributes_(std::move(attributes)) {}

LayoutConstraintExpression& LayoutConstraintExpression::relate(LayoutRelation relation,
                                                               const std::shared_ptr<View>& other,
                                                               LayoutAttribute attribute, double value) {
    // Clearing both lists first is what lets a second relation call replace the first: the earlier
    // handles drop out of this expression.
    constraints_.clear();
    bases_.clear();
    auto item = item_.lock();
    // With the item gone the expression stays empty, so constraint() answers null and offset/inset
    // do nothing.
    if (!item) return *this;
    for (LayoutAttribute a : attributes_) {
        std::shared_ptr<View> to = other;
        // None as the target attribute means the item's own attribute, so edges().equalTo(other)
        // relates left to other's left, top to other's top, and so on.
        LayoutAttribute toAttribute = attribute == LayoutAttribute::None ? a : attribute;
        // A number target on an edge or centre is measured from the superview: left().equalTo(20)
        // gives item.left = superview.left * 1 + 20. A size with no view keeps no toItem, so
        // width().equalTo(44) is a fixed 44.
        if (!other && !isSize(a)) to = item->superview();
        // No target view means no second attribute, so the constraint reads as the constant alone;
        // this also covers an item without a superview.
        if (!to) toAttribute = LayoutAttribute::None;
        constraints_.push_back(LayoutConstraint::make(item, a, relation, to, toAttribute, 1, value));
        // The base is the given number, or 0 for a view target.
        bases_.push_back(value);
    }
    return *this;
}

LayoutConstraintExpression& LayoutConstraintExpression::equalTo(double value) {
    return relate(LayoutRelation::Equal, nullptr, LayoutAttribute::None, value);
}
LayoutConstraintExpression& LayoutConstraintExpression::equalTo(const std::shared_ptr<View>& other) {
    return relate(LayoutRelation::Equal, other, LayoutAttribute::None, 0);
}
LayoutConstraintExpression& LayoutConstraintExpression::equalTo(const std::shared_ptr<View>& other,
                                                                LayoutAttribute attribute) {
    return relate(LayoutRelation::Equal, other, attribute, 0);
}
LayoutConstraintExpression& LayoutConstraintExpression::equalToSuperview() {
    auto item = item_.lock();
    return relate(LayoutRelation::Equal, item ? item->superview() : nullptr, LayoutAttribute::None, 0);
}
LayoutConstraintExpression& LayoutConstraintExpression::lessThanOrEqualTo(double value) {
    return relate(LayoutRelation::LessThanOrEqual, nullptr, LayoutAttribute::None, value);
}
LayoutConstraintExpression& LayoutConstraintExpression::lessThanOrEqualTo(const std::shared_ptr<View>& other) {
    return relate(LayoutRelation::LessThanOrEqual, other, LayoutAttribute::None, 0);
}
LayoutConstraintExpression& LayoutConstraintExpression::lessThanOrEqualTo(const std::shared_ptr<View>& other,
                                                                          LayoutAttribute attribute) {
    return relate(LayoutRelation::LessThanOrEqual, other, attribute, 0);
}
LayoutConstraintExpression& LayoutConstraintExpression::greaterThanOrEqualTo(double value) {
    return relate(LayoutRelation::GreaterThanOrEqual, nullptr, LayoutAttribute::None, value);
}
LayoutConstraintExpression& LayoutConstraintExpression::greaterThanOrEqualTo(const std::shared_ptr<View>& other) {
    return relate(LayoutRelation::GreaterThanOrEqual, other, LayoutAttribute::None, 0);
}
LayoutConstraintExpression& LayoutConstraintExpression::greaterThanOrEqualTo(const std::shared_ptr<View>& other,
                                                                             LayoutAttribute attribute) {
    return relate(LayoutRelation::GreaterThanOrEqual, other, attribute, 0);
}

LayoutConstraintExpression& LayoutConstraintExpression::offset(double value) {
    // Example: greaterThanOrEqualTo(20).offset(5) sets 25; a following offset(3) sets 23, not 28.
    for (size_t i = 0; i < constraints_.size(); ++i) constraints_[i]->setConstant(bases_[i] + value);
    return *this;
}

LayoutConstraintExpression& LayoutConstraintExpression::inset(double value) {
    for (size_t i = 0; i < constraints_.size(); ++i) {
        // Example: edges().equalToSuperview().inset(10) gives Left and Top 0 + 10 and Right and
        // Bottom 0 - 10; width, height and centres are multiplied by 0 and keep their base.
        constraints_[i]->setConstant(bases_[i] + insetSign(constraints_[i]->firstAttribute()) * value);
    }
    return *this;
}

std::shared_ptr<LayoutConstraint> LayoutConstraintExpression::constraint() const {
    // The first attribute follows the group's order, e.g. Left for edges() and Width for size().
    return constraints_.empty() ? nullptr : constraints_.front();
}

}  // namespace ui
