/*
 * Solves a container's layout constraints as a linear system and writes the resulting frames back
 * to its constrained subviews. Each container has one solver, stored on it as an associated value.
 * add and remove edit the solver's list and mark the container, and an enclosing scroll view, for
 * layout; layoutContainer then runs solve() during that layout. solve() turns each usable
 * constraint into a row over four unknowns per view, plus two content-size unknowns for a scroll
 * view. It then appends stays (current or intrinsic sizes and origins) so every unknown gets a
 * value. Inequalities are enforced only when the stay solution breaks them, and rows contradicting
 * earlier ones are dropped and logged.
 */
#include "ui/ConstraintSolver.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>

#include "foundation/Log.h"
#include "ui/LayoutConstraint.h"
#include "ui/ScrollView.h"
#include "ui/View.h"

namespace ui {

namespace {

constexpr const char* kKey = "ui.constraintSolver";
// The intrinsic size the last pass used for a view (on the view).
constexpr const char* kUsedIntrinsicKey = "ui.constraintSolver.intrinsic";
constexpr double kPivotEpsilon = 1e-9;
constexpr double kValueEpsilon = 1e-6;

// Per view: x, y, width, height.
enum Var { X = 0, Y = 1, W = 2, H = 3 };

struct Expr {
    std::vector<std::pair<size_t, double>> terms;
    double constant = 0;
};

// A linear system kept in reduced row echelon form; rows are added one at a
// time, so a contradicting row is recognised against the ones before it.
class Reducer {
public:
    enum class Result { Added, Redundant, Conflict };

    explicit Reducer(size_t n) : n_(n) {}

    // Eliminates every existing pivot from the new row first, so what remains is what earlier rows
    // cannot express. For example, with row x = 5 present, adding x + y = 8 leaves y = 3.
    Result add(std::vector<double> a, double rhs) {
        for (const auto& r : rows_) {
            const double f = a[r.pivot];
            if (f == 0) continue;
            for (size_t j = 0; j < n_; ++j) a[j] -= f * r.a[j];
            rhs -= f * r.rhs;
        }
        // The largest remaining coefficient becomes the pivot; coefficients at or below
        // kPivotEpsilon count as zero.
        size_t pivot = n_;
        double best = kPivotEpsilon;
        for (size_t j = 0; j < n_; ++j) {
            if (std::abs(a[j]) > best) {
                best = std::abs(a[j]);
                pivot = j;
            }
        }
        // A row that reduces to nothing is redundant if its right-hand side is also about zero,
        // and a conflict otherwise; either way it is not stored.
        if (pivot == n_) return std::abs(rhs) < kValueEpsilon ? Result::Redundant : Result::Conflict;
        const double s = a[pivot];
        for (auto& v : a) v /= s;
        rhs /= s;
        a[pivot] = 1;
        // Clearing the new pivot from every earlier row keeps the system fully reduced, so each
        // pivot appears in exactly one row.
        for (auto& r : rows_) {
            const double f = r.a[pivot];
            if (f == 0) continue;
            for (size_t j = 0; j < n_; ++j) r.a[j] -= f * a[j];
            r.rhs -= f * rhs;
            r.a[pivot] = 0;
        }
        rows_.push_back({std::move(a), rhs, pivot});
        return Result::Added;
    }

    // Once every variable is determined, each row reads var = rhs.
    std::vector<double> solution() const {
        // A variable that is no row's pivot reads as 0.
        std::vector<double> x(n_, 0);
        for (const auto& r : rows_) x[r.pivot] = r.rhs;
        return x;
    }

private:
    struct Row {
        std::vector<double> a;
        double rhs;
        size_t pivot;
    };
    size_t n_;
    std::vector<Row> rows_;
};


const char* attributeName(LayoutAttribute a) {
    switch (LayoutConstraint::normalized(a)) {
        case LayoutAttribute::Left: return "left";
        case LayoutAttribute::Right: return "right";
        case LayoutAttribute::Top: return "top";
        case LayoutAttribute::Bottom: return "bottom";
        case LayoutAttribute::Width: return "width";
        case LayoutAttribute::Height: return "height";
        case LayoutAttribute::CenterX: return "centerX";
        case LayoutAttribute::CenterY: return "centerY";
        default: return "none";
    }
}

const char* relationName(LayoutRelation r) {
    switch (r) {
        case LayoutRelation::LessThanOrEqual: return "<=";
        case LayoutRelation::GreaterThanOrEqual: return ">=";
        default: return "==";
    }
}

// Renders a constraint for the conflict log, e.g. "A.width >= B.width * 2.000000 + 8.000000". A
// constraint without a second item prints only its constant after the relation.
std::string describe(const LayoutConstraint& c) {
    auto item = c.firstItem();
    auto to = c.secondItem();
    std::string s = (item ? item->className() : std::string("nil")) + "." + attributeName(c.firstAttribute()) +
                    " " + relationName(c.relation()) + " ";
    if (to && c.secondAttribute() != LayoutAttribute::None) {
        s += to->className() + "." + attributeName(c.secondAttribute());
        if (c.multiplier() != 1) s += " * " + std::to_string(c.multiplier());
        s += " + ";
    }
    s += std::to_string(c.constant());
    return s;
}


// Writes an attribute as a combination of a view's four unknowns starting at base; e.g. centerX is
// x + 0.5 * width. Any other attribute gives the empty expression.
Expr variableExpr(size_t base, LayoutAttribute a) {
    Expr e;
    switch (LayoutConstraint::normalized(a)) {
        case LayoutAttribute::Left: e.terms = {{base + X, 1}}; break;
        case LayoutAttribute::Right: e.terms = {{base + X, 1}, {base + W, 1}}; break;
        case LayoutAttribute::CenterX: e.terms = {{base + X, 1}, {base + W, 0.5}}; break;
        case LayoutAttribute::Width: e.terms = {{base + W, 1}}; break;
        case LayoutAttribute::Top: e.terms = {{base + Y, 1}}; break;
        case LayoutAttribute::Bottom: e.terms = {{base + Y, 1}, {base + H, 1}}; break;
        case LayoutAttribute::CenterY: e.terms = {{base + Y, 1}, {base + H, 0.5}}; break;
        case LayoutAttribute::Height: e.terms = {{base + H, 1}}; break;
        default: break;
    }
    return e;
}

struct Equation {
    const LayoutConstraint* constraint;
    std::vector<double> a;
    double rhs;
};

// Computes only the left side a·x; callers compare it with rhs.
double evaluate(const Equation& e, const std::vector<double>& x) {
    double v = 0;
    for (size_t j = 0; j < x.size(); ++j) v += e.a[j] * x[j];
    return v;
}

// A content view's constraints are solved with its scroll view's (they can
// change the content size), so a change lays both out again.
void markForLayout(View& container) {
    container.setNeedsLayout();
    auto parent = container.superview();
    if (dynamic_cast<ScrollView*>(parent.get())) parent->setNeedsLayout();
}

}  // namespace

// Returns the container's existing solver, or creates and stores one. The solver keeps the
// container in container_ and reaches it only through lock().
std::shared_ptr<ConstraintSolver> ConstraintSolver::of(View& container) {
    if (const auto* existing = container.associated<std::shared_ptr<ConstraintSolver>>(kKey)) return *existing;
    auto solver = foundation::Object::create<ConstraintSolver>();
    solver->container_ = container.weakSelf<View>();
    container.setAssociatedValue(kKey, solver);
    return solver;
}

// Does nothing for a container without a solver or without constraints.
void ConstraintSolver::layoutContainer(View& container) {
    const auto* solver = container.associated<std::shared_ptr<ConstraintSolver>>(kKey);
    if (solver && *solver && !(*solver)->constraints_.empty()) (*solver)->solve();
}

void ConstraintSolver::intrinsicContentSizeDidChange(View& view) {
    const auto* used = view.associated<Size>(kUsedIntrinsicKey);
    if (!used) return;  // never placed by a pass: the first pass reads the size anyway
    const Size now = view.intrinsicContentSize();
    // A change within kValueEpsilon of the size the last pass used is ignored, so only a real
    // change lays out the superview again.
    if (std::abs(now.width - used->width) <= kValueEpsilon && std::abs(now.height - used->height) <= kValueEpsilon) return;
    if (auto container = view.superview()) markForLayout(*container);
}

// Null is ignored. The handler captures the container weakly and does nothing once the container
// is gone.
void ConstraintSolver::add(const std::shared_ptr<LayoutConstraint>& constraint) {
    if (!constraint) return;
    constraints_.push_back(constraint);
    std::weak_ptr<View> weakContainer = container_;
    constraint->setChangeHandler([weakContainer] {
        if (auto c = weakContainer.lock()) markForLayout(*c);
    });
    if (auto c = container_.lock()) markForLayout(*c);
}

// Removing a constraint this solver does not hold does nothing. Otherwise its handler is cleared
// first, so later edits to it stop marking this container.
void ConstraintSolver::remove(const std::shared_ptr<LayoutConstraint>& constraint) {
    auto it = std::find(constraints_.begin(), constraints_.end(), constraint);
    if (it == constraints_.end()) return;
    (*it)->setChangeHandler({});
    constraints_.erase(it);
    if (auto c = container_.lock()) markForLayout(*c);
}

void ConstraintSolver::solve() {
    // Reset first, so the count reads 0 when the pass returns early.
    lastConflicts_ = 0;
    auto container = container_.lock();
    if (!container) return;
    // Constraints whose first item is gone are removed for good.
    std::erase_if(constraints_, [](const auto& c) { return !c->firstItem(); });

    // Unknowns are the constrained subviews' frames; any other view a
    // constraint refers to is read as it stands.
    std::vector<View*> views;
    std::unordered_map<const View*, size_t> index;
    // Each usable constraint with the view whose coordinates it is written in.
    std::vector<std::pair<const LayoutConstraint*, View*>> usable;
    auto collect = [&](View& owner, const std::vector<std::shared_ptr<LayoutConstraint>>& list) {
        for (const auto& c : list) {
            auto item = c->firstItem();
            // Only constraints on a direct subview of the owner count, and one naming a second
            // attribute without a second item is skipped. Each first item gets a view index the
            // first time it appears.
            if (!item || item->superview().get() != &owner) continue;
            if (c->secondAttribute() != LayoutAttribute::None && !c->secondItem()) continue;
            if (index.emplace(item.get(), views.size()).second) views.push_back(item.get());
            usable.emplace_back(c.get(), &owner);
        }
    };
    collect(*container, constraints_);
    // With nothing usable, every frame stays as it is.
    if (usable.empty()) return;

    // A scroll view's edges are those of its content area: left and top are 0,
    // right and bottom are the content size, which the constraints decide (its
    // width and height stay the visible bounds). The content views' own
    // constraints join the system, so subviews pinned inside a content view
    // can give it its size.
    auto* scroll = dynamic_cast<ScrollView*>(container.get());
    // Indices below this are the container's subviews; any added afterwards come from content
    // views' own solvers.
    const size_t topLevelViews = views.size();
    if (scroll) {
        for (size_t i = 0; i < topLevelViews; ++i) {
            const auto* nested = views[i]->associated<std::shared_ptr<ConstraintSolver>>(kKey);
            if (!nested || !*nested) continue;
            std::erase_if((*nested)->constraints_, [](const auto& c) { return !c->firstItem(); });
            collect(*views[i], (*nested)->constraints_);
        }
    }
    // View i owns unknowns 4i to 4i+3 (x, y, width, height), and a scroll view's content width and
    // height follow. For example, with 3 views, contentW is 12, contentH 13 and n 14.
    const size_t contentW = views.size() * 4;
    const size_t contentH = contentW + 1;
    const size_t n = views.size() * 4 + (scroll ? 2 : 0);
    const Rect bounds = container->bounds();
    const Rect space{{0, 0}, bounds.size};
    // Maps an item and attribute into the owner's coordinates. The container's own attributes are
    // constants from its bounds at origin 0; for a scroll view, left and top are 0, and right,
    // bottom and the centres use the content-size unknowns. Views with unknowns directly in the
    // owner become variables, and any other view is converted into the owner's space and read as a
    // constant.
    auto exprOf = [&](View* owner, View* v, LayoutAttribute a) {
        const bool isOwner = v == owner;
        if (isOwner && owner == container.get()) {
            const LayoutAttribute edge = LayoutConstraint::normalized(a);
            if (!scroll || edge == LayoutAttribute::Width || edge == LayoutAttribute::Height) {
                return Expr{{}, LayoutConstraint::valueOf(space, a)};
            }
            Expr e;
            if (edge == LayoutAttribute::Right) e.terms = {{contentW, 1}};
            if (edge == LayoutAttribute::CenterX) e.terms = {{contentW, 0.5}};
            if (edge == LayoutAttribute::Bottom) e.terms = {{contentH, 1}};
            if (edge == LayoutAttribute::CenterY) e.terms = {{contentH, 0.5}};
            return e;
        }
        if (isOwner) {
            // A content view's own edges: its origin is 0, its size unknown.
            Expr e = variableExpr(index.at(v) * 4, a);
            // Dropping the x and y terms fixes the content view's origin at 0 in its own space, so
            // its right edge is just its width.
            std::erase_if(e.terms, [&](const auto& t) { return (t.first % 4) == X || (t.first % 4) == Y; });
            return e;
        }
        auto it = index.find(v);
        if (it != index.end() && v->superview().get() == owner) return variableExpr(it->second * 4, a);
        return Expr{{}, LayoutConstraint::valueOf(v->convertRect(v->bounds(), owner), a)};
    };

    std::vector<Equation> equalities;
    std::vector<Equation> inequalities;  // normalised to a·x >= rhs
    for (const auto& [c, owner] : usable) {
        auto item = c->firstItem();
        auto to = c->secondItem();
        // Each row starts as first-item terms minus multiplier times second-item terms, equal to
        // the constant with both constants moved right. For example, A.left == B.right + 8 becomes
        // xA - xB - wB = 8.
        Equation e{c, std::vector<double>(n, 0), c->constant()};
        const Expr lhs = exprOf(owner, item.get(), c->firstAttribute());
        for (const auto& [j, k] : lhs.terms) e.a[j] += k;
        e.rhs -= lhs.constant;
        if (to && c->secondAttribute() != LayoutAttribute::None) {
            const Expr rhs = exprOf(owner, to.get(), c->secondAttribute());
            for (const auto& [j, k] : rhs.terms) e.a[j] -= c->multiplier() * k;
            e.rhs += c->multiplier() * rhs.constant;
        }
        if (c->relation() == LayoutRelation::Equal) {
            equalities.push_back(std::move(e));
        } else {
            // Negating both sides turns <= into >=, so every inequality is checked as a·x >= rhs.
            if (c->relation() == LayoutRelation::LessThanOrEqual) {
                for (auto& v : e.a) v = -v;
                e.rhs = -e.rhs;
            }
            inequalities.push_back(std::move(e));
        }
    }

    // Stays: sizes before origins, so an edge alone moves a view and two
    // opposite edges resize it. Views inside content views come first, so
    // their sizes decide a content view's size before its current frame does;
    // the content size stays as it is only where nothing decides it.
    std::vector<std::pair<size_t, double>> stays;
    auto staySize = [&](size_t i) {
        const Rect f = views[i]->frame();
        const Size intrinsic = views[i]->intrinsicContentSize();
        views[i]->setAssociatedValue(kUsedIntrinsicKey, intrinsic);
        // In each axis the intrinsic size wins over the frame when it has one. The size used is
        // recorded so intrinsicContentSizeDidChange can detect a real change.
        stays.emplace_back(i * 4 + W, intrinsic.width != View::kNoIntrinsicMetric ? intrinsic.width : f.width());
        stays.emplace_back(i * 4 + H, intrinsic.height != View::kNoIntrinsicMetric ? intrinsic.height : f.height());
    };
    for (size_t i = topLevelViews; i < views.size(); ++i) staySize(i);
    for (size_t i = 0; i < topLevelViews; ++i) staySize(i);
    if (scroll) {
        stays.emplace_back(contentW, scroll->contentSize().width);
        stays.emplace_back(contentH, scroll->contentSize().height);
    }
    // Origins come last, so they give way to any size or edge row added before them.
    for (size_t i = 0; i < views.size(); ++i) {
        const Rect f = views[i]->frame();
        stays.emplace_back(i * 4 + X, f.minX());
        stays.emplace_back(i * 4 + Y, f.minY());
    }

    // Each round rebuilds the system from the equalities, the inequalities held so far (as
    // equalities) and the stays. Any inequality the solution breaks is held from the next round
    // on. At most inequalities.size() + 1 rounds run.
    std::vector<bool> held(inequalities.size(), false);
    std::vector<double> x;
    std::vector<const LayoutConstraint*> conflicts;
    for (size_t round = 0; round <= inequalities.size(); ++round) {
        Reducer reducer(n);
        conflicts.clear();
        for (const auto& e : equalities) {
            // A conflicting constraint is left out of the system. The list is cleared each round,
            // so only the final round's conflicts are reported.
            if (reducer.add(e.a, e.rhs) == Reducer::Result::Conflict) conflicts.push_back(e.constraint);
        }
        for (size_t k = 0; k < inequalities.size(); ++k) {
            if (held[k] && reducer.add(inequalities[k].a, inequalities[k].rhs) == Reducer::Result::Conflict) {
                conflicts.push_back(inequalities[k].constraint);
            }
        }
        for (const auto& [j, value] : stays) {
            std::vector<double> a(n, 0);
            a[j] = 1;
            // The result is ignored, so a stay that contradicts the constraints simply does not
            // hold; that is how constraints override current frames.
            reducer.add(std::move(a), value);
        }
        x = reducer.solution();
        bool violated = false;
        for (size_t k = 0; k < inequalities.size(); ++k) {
            // The kValueEpsilon margin keeps rounding error from holding an inequality that is
            // already met.
            if (!held[k] && evaluate(inequalities[k], x) < inequalities[k].rhs - kValueEpsilon) {
                held[k] = true;
                violated = true;
            }
        }
        if (!violated) break;
    }

    lastConflicts_ = static_cast<int>(conflicts.size());
    for (const auto* c : conflicts) {
        QV_LOG("Unable to satisfy constraint " + describe(*c) + "; breaking it");
    }

    for (size_t i = 0; i < views.size(); ++i) {
        const Rect f{{x[i * 4 + X], x[i * 4 + Y]}, {x[i * 4 + W], x[i * 4 + H]}};
        const Rect old = views[i]->frame();
        // A frame is set only when some edge or size moved by more than kValueEpsilon.
        if (std::abs(f.minX() - old.minX()) > kValueEpsilon || std::abs(f.minY() - old.minY()) > kValueEpsilon ||
            std::abs(f.width() - old.width()) > kValueEpsilon || std::abs(f.height() - old.height()) > kValueEpsilon) {
            views[i]->setFrame(f);
        }
    }
    if (scroll) {
        // The content size is read from the two extra unknowns; when no constraint reaches them,
        // their stays keep the current content size.
        const Size content{x[contentW], x[contentH]};
        const Size old = scroll->contentSize();
        if (std::abs(content.width - old.width) > kValueEpsilon || std::abs(content.height - old.height) > kValueEpsilon) {
            scroll->setContentSize(content);
        }
    }
}

}  // namespace ui
