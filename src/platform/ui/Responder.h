#pragma once

#include <memory>
#include <vector>

#include "foundation/Object.h"

namespace ui {

class Touch;
using TouchSet = std::vector<std::shared_ptr<Touch>>;

// Something that can take part in touch handling and hold the keyboard focus:
// views, and later view controllers, the window and the application.
//
// The touch methods pass touches on to nextResponder() unless overridden;
// a subclass that overrides them without calling the base swallows the
// touches. The first responder is tracked globally (one window app).
class Responder : public foundation::Object {
public:
    virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }

    virtual void touchesBegan(const TouchSet& touches);
    virtual void touchesMoved(const TouchSet& touches);
    virtual void touchesEnded(const TouchSet& touches);
    virtual void touchesCancelled(const TouchSet& touches);

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    // Takes the focus from the current first responder (which must agree).
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    static std::shared_ptr<Responder> currentFirstResponder();

protected:
    Responder() = default;
    // Clears the focus without asking (endEditing(force), teardown). An override calls the base.
    virtual void forgetFirstResponder();
};

}  // namespace ui
