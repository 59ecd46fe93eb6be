#pragma once

#include <memory>
#include <vector>

#include "foundation/Object.h"

namespace ui {

class LayoutConstraint;
class View;

// The constraints installed on one container view's subviews, solved in the
// container's layout pass (right after its layoutSubviews).
//
// Every constraint is linear in the subviews' frames (x, y, width, height in
// the container's bounds coordinates). The container's own edges are
// 0, 0, width, height of its bounds; a view that is neither the container nor
// one of its subviews is read as a fixed rect (converted into the container).
// A ScrollView container's left/top/right/bottom/centres are those of its
// content area instead (0, 0 and the content size, which the constraints
// solve for and set); its width and height stay those of its bounds. Its
// content views' own constraints are solved in the same system, so
// subviews pinned inside a content view can give it its size.
//
// Solving: the equalities are reduced one by one (Gaussian elimination);
// then each subview's size is kept (its intrinsic size when it has one, else
// its current size) and then its origin, where the equalities leave them
// free. Inequalities are active-set: one that the solution violates is held
// at its bound and the system is solved again. An equality that contradicts
// the ones before it (in installation order) is dropped for that pass with a
// debug line "Unable to satisfy constraint ..." — never a crash.
//
// Frames are set only when they change, so a pass inside an animation block
// animates them. The intrinsic size each pass used is remembered per view, so
// a label whose text changes its size asks for a new pass by itself.
class ConstraintSolver : public foundation::Object {
public:
    // The container's solver (created on first use).
    static std::shared_ptr<ConstraintSolver> of(View& container);
    // The layout-pass hook: solves the container's constraints, if any.
    static void layoutContainer(View& container);
    // `view`'s intrinsic size may have changed: when a pass used another
    // size for it, its container is laid out again on the next pass.
    static void intrinsicContentSizeDidChange(View& view);

    // Takes ownership of `constraint` (its item must be a subview of the
    // container); the constraint's constant changes then lay the container out
    // on the next pass.
    void add(const std::shared_ptr<LayoutConstraint>& constraint);
    void remove(const std::shared_ptr<LayoutConstraint>& constraint);
    const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const { return constraints_; }
    // Constraints dropped as conflicting in the last pass.
    int lastConflictCount() const { return lastConflicts_; }

    void solve();

private:
    std::weak_ptr<View> container_;
    std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
    int lastConflicts_ = 0;
};

}  // namespace ui
