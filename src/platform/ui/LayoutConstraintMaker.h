#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "ui/LayoutConstraint.h"
#include "ui/LayoutConstraintExpression.h"

namespace ui {

class View;

// Builds constraints for a view that is already in its superview and hands
// them to the superview's ConstraintSolver, which applies them in the
// superview's layout pass (right after its layoutSubviews):
//
//   auto made = LayoutConstraintMaker::make(avatar, [&](LayoutConstraintMaker& make) {
//       make.left().equalToSuperview().offset(15);
//       make.size().equalTo(40);
//       make.centerY().equalToSuperview();
//       topConstraint = make.top().equalTo(title, LayoutAttribute::Bottom).offset(8).constraint();
//   });
//
// The handles are ordinary LayoutConstraints owned by the solver: changing a
// handle's constant schedules the superview's layout pass, and a change made
// inside a ViewAnimation block followed by the superview's layoutIfNeeded()
// animates the frames. A view without a superview gets nothing installed (a
// debug line says so). Constraints add up across make() calls; there is no
// update or remake.
class LayoutConstraintMaker {
public:
    using Block = std::function<void(LayoutConstraintMaker&)>;

    // Runs the block and installs every constraint it related, in order.
    static std::vector<std::shared_ptr<LayoutConstraint>> make(const std::shared_ptr<View>& view, const Block& block);
    // Removes constraints installed by make() (e.g. before building others).
    static void remove(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);

    explicit LayoutConstraintMaker(const std::shared_ptr<View>& view) : view_(view) {}

    LayoutConstraintExpression& left() { return add({LayoutAttribute::Left}); }
    LayoutConstraintExpression& right() { return add({LayoutAttribute::Right}); }
    LayoutConstraintExpression& top() { return add({LayoutAttribute::Top}); }
    LayoutConstraintExpression& bottom() { return add({LayoutAttribute::Bottom}); }
    LayoutConstraintExpression& leading() { return add({LayoutAttribute::Leading}); }
    LayoutConstraintExpression& trailing() { return add({LayoutAttribute::Trailing}); }
    LayoutConstraintExpression& width() { return add({LayoutAttribute::Width}); }
    LayoutConstraintExpression& height() { return add({LayoutAttribute::Height}); }
    LayoutConstraintExpression& centerX() { return add({LayoutAttribute::CenterX}); }
    LayoutConstraintExpression& centerY() { return add({LayoutAttribute::CenterY}); }
    // left, top, right, bottom
    LayoutConstraintExpression& edges();
    // left, right / top, bottom
    LayoutConstraintExpression& horizontalEdges();
    LayoutConstraintExpression& verticalEdges();
    // width, height
    LayoutConstraintExpression& size();
    // centerX, centerY
    LayoutConstraintExpression& center();
    // top = other's bottom + spacing
    LayoutConstraintExpression& below(const std::shared_ptr<View>& other, double spacing);

    // Everything related so far, in order.
    std::vector<std::shared_ptr<LayoutConstraint>> constraints() const;

private:
    LayoutConstraintExpression& add(std::vector<LayoutAttribute> attributes);

    std::shared_ptr<View> view_;
    std::deque<LayoutConstraintExpression> expressions_;
};

}  // namespace ui
