/*
 * Locates transient widgets and acts on them. Alerts come from the block-alert accessor or a
 * window's presentation chain, toasts from ToastView::shownToasts, and huds from ViewFinder. Taps
 * use a real touch through TouchDriver when the target is in a window, after forcing layout so the
 * button's frame is current. Otherwise they fall back to the widget's own tap method.
 */
#include "automation/WidgetFinder.h"

#include "automation/ScreenFinder.h"
#include "automation/TouchDriver.h"
#include "automation/ViewFinder.h"

namespace automation {

using namespace ui;

bool WidgetFinder::tapAlertButton(long index) {
    auto alert = currentAlert();
    if (!alert) return false;
    auto button = alert->buttonAtIndex(index);
    if (!button) return false;
    if (alert->window()) {
        alert->layoutIfNeeded();
        // The touch must land on the button; if something covers it, tap answers false and the
        // button is not pressed.
        return TouchDriver::tap(*button);
    }
    // Without a window there is no hit testing, so the alert's own tap is used.
    return alert->tapButtonAtIndex(index);
}

std::shared_ptr<AlertPresenter> WidgetFinder::presentedCard(const Window& window) {
    std::shared_ptr<AlertPresenter> found;
    // Walks from the root to the topmost presented controller, and later matches overwrite earlier
    // ones, so the topmost AlertPresenter wins.
    for (auto vc = window.rootViewController(); vc; vc = vc->presentedViewController()) {
        if (auto p = std::dynamic_pointer_cast<AlertPresenter>(vc)) found = p;
    }
    return found;
}

std::shared_ptr<AlertPresenter> WidgetFinder::presentedAlert(const Window& window) {
    auto p = presentedCard(window);
    // Only the topmost card is checked, so a sheet above an alert makes presentedAlert answer
    // null.
    return p && p->style() == AlertPresenter::Style::Alert ? p : nullptr;
}

std::shared_ptr<AlertPresenter> WidgetFinder::presentedSheet(const Window& window) {
    auto p = presentedCard(window);
    return p && p->style() == AlertPresenter::Style::ActionSheet ? p : nullptr;
}

std::shared_ptr<AlertController> WidgetFinder::presentedAlertController(const Window& window) {
    return ScreenFinder::presentedAs<AlertController>(window);
}

bool WidgetFinder::fillAlertField(const Window& window, size_t index, const std::string& text) {
    auto alert = presentedAlertController(window);
    if (!alert || index >= alert->textFields().size()) return false;
    auto& field = alert->textFields()[index];
    // Replaces the whole text in one change; the answer is whether the delegate let it through.
    return field->replace({0, field->textLength()}, text);
}

bool WidgetFinder::tapAlertAction(const Window& window, const std::string& title) {
    auto alert = presentedAlertController(window);
    if (!alert) return false;
    for (const auto& action : alert->actions()) {
        // The first action whose title matches exactly is the one used.
        if (action->title() != title) continue;
        auto button = alert->buttonForAction(*action);
        // With no button, or one not in a window, the controller's tap by title is used instead.
        if (!button || !button->window()) return alert->tapActionTitled(title);
        alert->view()->layoutIfNeeded();
        return TouchDriver::tap(*button);
    }
    // No action has that title.
    return false;
}

std::vector<std::shared_ptr<ToastView>> WidgetFinder::toasts(ViewRef<const View> view) {
    return view ? ToastView::shownToasts(*view) : std::vector<std::shared_ptr<ToastView>>{};
}

std::vector<std::string> WidgetFinder::toastTexts(ViewRef<const View> view) {
    std::vector<std::string> out;
    for (auto& t : toasts(view)) out.push_back(t->text());
    return out;
}

std::shared_ptr<ToastView> WidgetFinder::lastToast(ViewRef<const View> view) {
    auto all = toasts(view);
    // toasts lists oldest first, so the back is the newest.
    return all.empty() ? nullptr : all.back();
}

std::vector<std::shared_ptr<ToastView>> WidgetFinder::windowToasts() {
    // With no key window, the view is null and toasts answers an empty list.
    auto window = Window::keyWindow();
    return toasts(window.get());
}

std::vector<std::string> WidgetFinder::windowToastTexts() {
    auto window = Window::keyWindow();
    return toastTexts(window.get());
}

std::shared_ptr<LoadingHud> WidgetFinder::hud(ViewRef<View> root) {
    for (auto& h : ViewFinder::ofType<LoadingHud>(root)) {
        // The first showing LoadingHud in tree order; those not showing are passed over.
        if (h->isShowing()) return h;
    }
    return nullptr;
}

}  // namespace automation
