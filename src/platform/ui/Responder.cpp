/*
 * Keeps one process-wide focus slot as a weak pointer, so the slot never keeps a responder alive
 * and a destroyed holder reads as no focus. becomeFirstResponder asks the current holder to resign
 * before taking the slot. The touch methods forward to nextResponder by default and stop quietly
 * when there is none.
 */
#include "ui/Responder.h"

namespace ui {

namespace {
std::weak_ptr<Responder>& firstResponder() {
    static std::weak_ptr<Responder> current;
    return current;
}
}  // namespace

void Responder::touchesBegan(const TouchSet& touches) {
    if (auto next = nextResponder()) next->touchesBegan(touches);
}

void Responder::touchesMoved(const TouchSet& touches) {
    if (auto next = nextResponder()) next->touchesMoved(touches);
}

void Responder::touchesEnded(const TouchSet& touches) {
    if (auto next = nextResponder()) next->touchesEnded(touches);
}

void Responder::touchesCancelled(const TouchSet& touches) {
    if (auto next = nextResponder()) next->touchesCancelled(touches);
}

bool Responder::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    // If the current holder refuses to resign, the focus stays with it and this call fails.
    if (auto current = firstResponder().lock()) {
        if (!current->resignFirstResponder()) return false;
    }
    firstResponder() = weakSelf<Responder>();
    return true;
}

bool Responder::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (!canResignFirstResponder()) return false;
    firstResponder().reset();
    return true;
}

bool Responder::isFirstResponder() const {
    auto current = firstResponder().lock();
    return current && current.get() == this;
}

std::shared_ptr<Responder> Responder::currentFirstResponder() { return firstResponder().lock(); }

void Responder::forgetFirstResponder() {
    if (isFirstResponder()) firstResponder().reset();
}

}  // namespace ui
