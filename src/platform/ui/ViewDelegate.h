#pragma once

namespace ui {

class View;

// Hooks for the object that owns a root view (a view controller): it becomes
// the view's next responder and hears its layout and window moves. The owner
// registers with View::setOwner and implements this interface next to
// Responder; every hook is optional.
class ViewDelegate {
public:
    virtual ~ViewDelegate() = default;
    virtual void viewWillLayoutSubviews(View&) {}
    virtual void viewDidLayoutSubviews(View&) {}
    virtual void viewWillMoveToWindow(View&, View* /*newWindow*/) {}
    virtual void viewDidMoveToWindow(View&) {}
};

}  // namespace ui
