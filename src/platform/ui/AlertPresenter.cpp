/*
 * Presents a caller's content view over a dimmed or clear full-view backdrop, using custom
 * presentation. The content is centered for the alert style and placed at the bottom for the other
 * style. It is placed again on every layout. A touch taken by the background itself can dismiss
 * the presenter when that was asked for.
 */
#include "ui/AlertPresenter.h"

#include "ui/Touch.h"

namespace ui {

AlertPresenter::AlertPresenter(std::shared_ptr<View> content, Style style, bool closeOnBackgroundTap,
                               Backdrop backdrop)
    : content_(content ? std::move(content) : View::make()),
      style_(style),
      closeOnBackgroundTap_(closeOnBackgroundTap),
      backdrop_(backdrop) {
    setModalPresentationStyle(ModalPresentationStyle::Custom);
}

void AlertPresenter::loadView() {
    ViewController::loadView();
    view()->addSubview(content_);
    // Applies the stored backdrop now that the view exists. Before the view loads, setBackdrop
    // only records the choice.
    setBackdrop(backdrop_);
    placeContent();
}

void AlertPresenter::setBackdrop(Backdrop backdrop) {
    backdrop_ = backdrop;
    if (auto v = viewIfLoaded()) {
        v->setBackgroundColor(backdrop_ == Backdrop::Dimmed ? Color::black().withAlpha(kDimmedAlpha) : Color::clear());
    }
}

void AlertPresenter::present(const std::shared_ptr<ViewController>& from, bool animated, Completion completion) {
    // A null presenter does nothing, and the completion is never called.
    if (!from) return;
    presentedAnimated_ = animated;
    from->presentViewController(sharedSelf<ViewController>(), animated, std::move(completion));
}

void AlertPresenter::presentWhenFree(const std::shared_ptr<ViewController>& from, bool animated,
                                     Completion completion) {
    if (!from) return;
    presentedAnimated_ = animated;
    from->presentWhenFree(sharedSelf<ViewController>(), animated, std::move(completion));
}

void AlertPresenter::dismiss(bool animated, Completion completion) {
    dismissViewController(animated, std::move(completion));
}

bool AlertPresenter::tapBackground() {
    // Returns false when background taps are off, when it is not presented, or when it is already
    // being dismissed, so a second tap cannot dismiss again.
    if (!closeOnBackgroundTap_ || !presentingViewController() || isBeingDismissed()) return false;
    dismiss(true);
    return true;
}

void AlertPresenter::viewWillLayoutSubviews() {
    ViewController::viewWillLayoutSubviews();
    placeContent();
}

void AlertPresenter::placeContent() {
    auto v = viewIfLoaded();
    if (!v || !content_) return;
    const Rect b = v->bounds();
    // A content view may force its own size in setFrame: place it again by
    // the size it settled on.
    for (int pass = 0; pass < 2; ++pass) {
        const Size s = content_->frame().size;
        const double x = b.origin.x + (b.size.width - s.width) / 2;
        const double y = style_ == Style::Alert ? b.origin.y + (b.size.height - s.height) / 2
                                                : b.origin.y + b.size.height - s.height;
        // Calls setFrame only when the origin actually moves, so a content view that is already
        // placed is left untouched.
        if (content_->frame().origin != Point{x, y}) content_->setFrame({{x, y}, s});
        if (content_->frame().size == s) break;
    }
}

void AlertPresenter::touchesEnded(const TouchSet& touches) {
    auto v = viewIfLoaded();
    for (const auto& t : touches) {
        // Only a touch that the background itself took: what the content
        // does not handle also passes through here.
        if (v && t->view() == v) {
            tapBackground();
            return;
        }
    }
    // Touches that did not land on the background itself go on to the default handling.
    ViewController::touchesEnded(touches);
}

}  // namespace ui
