/*
 * Runs a caller's block against a maker bound to one view, collects the handles of every
 * expression in the order the lines were written, and hands them to the ConstraintSolver of the
 * view's superview. Expressions live in a deque, so the reference each of left(), top() and the
 * rest returns stays valid while later lines append more expressions.
 */
#include "ui/LayoutConstraintMaker.h"

#include "foundation/Log.h"
#include "ui/ConstraintSolver.h"
#include "ui/View.h"

namespace ui {

std::vector<std::shared_ptr<LayoutConstraint>> LayoutConstraintMaker::make(const std::shared_ptr<View>& view,
                                                                           const Block& block) {
    // A null view installs nothing and logs nothing.
    if (!view) return {};
    auto container = view->superview();
    if (!container) {
        QV_LOG("Cannot install constraints on " + view->className() + " without a superview");
        return {};
    }
    // Handles are gathered only after the block returns, so a relation replaced inside the block
    // installs only its last form.
    LayoutConstraintMaker maker(view);
    if (block) block(maker);
    auto made = maker.constraints();
    auto solver = ConstraintSolver::of(*container);
    for (const auto& c : made) solver->add(c);
    return made;
}

void LayoutConstraintMaker::remove(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (const auto& c : constraints) {
        // Removal finds the solver through the item's current superview; a null handle, a gone
        // item or an item without a superview is skipped.
        auto item = c ? c->firstItem() : nullptr;
        auto container = item ? item->superview() : nullptr;
        if (container) ConstraintSolver::of(*container)->remove(c);
    }
}

LayoutConstraintExpression& LayoutConstraintMaker::edges() {
    return add({LayoutAttribute::Left, LayoutAttribute::Top, LayoutAttribute::Right, LayoutAttribute::Bottom});
}

LayoutConstraintExpression& LayoutConstraintMaker::horizontalEdges() {
    return add({LayoutAttribute::Left, LayoutAttribute::Right});
}

LayoutConstraintExpression& LayoutConstraintMaker::verticalEdges() {
    return add({LayoutAttribute::Top, LayoutAttribute::Bottom});
}

LayoutConstraintExpression& LayoutConstraintMaker::size() {
    return add({LayoutAttribute::Width, LayoutAttribute::Height});
}

LayoutConstraintExpression& LayoutConstraintMaker::center() {
    return add({LayoutAttribute::CenterX, LayoutAttribute::CenterY});
}

LayoutConstraintExpression& LayoutConstraintMaker::below(const std::shared_ptr<View>& other, double spacing) {
    // Example: below(title, 8) yields top = title.bottom + 8.
    return top().equalTo(other, LayoutAttribute::Bottom).offset(spacing);
}

std::vector<std::shared_ptr<LayoutConstraint>> LayoutConstraintMaker::constraints() const {
    std::vector<std::shared_ptr<LayoutConstraint>> all;
    // Order is expression by expression, then attribute by attribute, so edges() adds four handles
    // in one place.
    for (const auto& e : expressions_) all.insert(all.end(), e.constraints().begin(), e.constraints().end());
    return all;
}

LayoutConstraintExpression& LayoutConstraintMaker::add(std::vector<LayoutAttribute> attributes) {
    return expressions_.emplace_back(view_, std::move(attributes));
}

}  // namespace ui
