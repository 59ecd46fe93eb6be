/*
 * Implements the frame setters and hierarchy helpers declared in the header. Each setter reads the
 * current frame or centre, replaces one value and writes the whole rectangle back, so every other
 * value stays as it was. setRight and setBottom go through setX and setY with the current width or
 * height, so they move the view and never resize it. The remaining helpers walk or edit the direct
 * subview list, search up the superview chain, or add a transition to the view's layer.
 */
#include "shell/ViewFrameChange.h"

#include "ui/Layer.h"
#include "ui/TimingFunction.h"
#include "ui/TransitionAnimation.h"
#include "ui/ViewController.h"

namespace shell {

void ViewFrameChange::setX(ui::View& view, double x) {
    ui::Rect f = view.frame();
    f.origin.x = x;
    view.setFrame(f);
}

void ViewFrameChange::setY(ui::View& view, double y) {
    ui::Rect f = view.frame();
    f.origin.y = y;
    view.setFrame(f);
}

void ViewFrameChange::setWidth(ui::View& view, double width) {
    ui::Rect f = view.frame();
    f.size.width = width;
    view.setFrame(f);
}

void ViewFrameChange::setHeight(ui::View& view, double height) {
    ui::Rect f = view.frame();
    f.size.height = height;
    view.setFrame(f);
}

void ViewFrameChange::setSize(ui::View& view, ui::Size size) {
    ui::Rect f = view.frame();
    f.size = size;
    view.setFrame(f);
}

void ViewFrameChange::setOrigin(ui::View& view, ui::Point origin) {
    ui::Rect f = view.frame();
    f.origin = origin;
    view.setFrame(f);
}

void ViewFrameChange::setCenterX(ui::View& view, double centerX) {
    ui::Point c = view.center();
    c.x = centerX;
    view.setCenter(c);
}

void ViewFrameChange::setCenterY(ui::View& view, double centerY) {
    ui::Point c = view.center();
    c.y = centerY;
    view.setCenter(c);
}

void ViewFrameChange::setRight(ui::View& view, double right) {
    // The current width is read first. Example: width 100 and right 320 give x 220, and the size
    // is unchanged.
    setX(view, right - width(view));
}

void ViewFrameChange::setBottom(ui::View& view, double bottom) {
    setY(view, bottom - height(view));
}

void ViewFrameChange::removeAllSubViews(ui::View& view) {
    // The list is copied because each removeFromSuperview edits the superview's own list while it
    // is being walked.
    const std::vector<std::shared_ptr<ui::View>> subviews = view.subviews();
    for (const auto& sub : subviews) sub->removeFromSuperview();
}

std::shared_ptr<ui::ViewController> ViewFrameChange::belongViewController(const ui::View& view) {
    // The search starts at the superview, so the view's own next responder is never tested.
    for (auto v = view.superview(); v; v = v->superview()) {
        if (auto controller = std::dynamic_pointer_cast<ui::ViewController>(v->nextResponder()))
            return controller;
    }
    return nullptr;
}

double ViewFrameChange::bottomFromSuperView(const ui::View& view) {
    // A view without a superview counts as if the superview's height were 0, which gives -(y +
    // height).
    const auto superview = view.superview();
    const double superHeight = superview ? height(*superview) : 0;
    // Example: a superview 600 high and a view at y 500, 40 high, give 60 points of space below
    // the view.
    return superHeight - y(view) - height(view);
}

ui::Rect ViewFrameChange::midFrameWithHeight(const ui::View& view, double height, double width) {
    const ui::Size own = size(view);
    // The origin is in the view's own coordinates, not its superview's. Example: a view of 300 x
    // 200 with width 100 and height 50 gives (100, 75, 100, 50). A size larger than the view gives
    // a negative origin.
    return {(own.width - width) / 2, (own.height - height) / 2, width, height};
}

void ViewFrameChange::simpleTransitionWithDuration(ui::View& view, double duration,
                                                   const std::string& type) {
    auto transition = ui::TransitionAnimation::make(type);
    transition->setDuration(duration);
    // Every transition made here uses the same ease-in-ease-out timing; only the type and duration
    // vary.
    transition->setTimingFunction(ui::TimingFunction::easeInEaseOut());
    view.layer()->addAnimation(transition);
}

}  // namespace shell
