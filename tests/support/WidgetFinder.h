#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/AlertController.h"
#include "ui/AlertPresenter.h"
#include "ui/BlockAlertView.h"
#include "ui/LoadingHud.h"
#include "ui/ModalAlertView.h"
#include "ui/ToastView.h"
#include "ui/Window.h"

namespace ui::testing {

// Finds the app's transient widgets: alerts, presented cards and sheets,
// toasts and waiting overlays, and taps alert buttons the way a user does.
class WidgetFinder {
public:
    // The alert on top (null: none shown).
    static std::shared_ptr<BlockAlertView> currentAlert() { return BlockAlertView::currentAlert(); }
    // Taps button `index` of the current alert through real touches when it
    // is in a window (else as a direct tap). False: no alert or no such button.
    static bool tapAlertButton(long index);
    // The last presented AlertPresenter of the window's presentation chain,
    // optionally of one style (null: none).
    static std::shared_ptr<AlertPresenter> presentedCard(const Window& window);
    static std::shared_ptr<AlertPresenter> presentedAlert(const Window& window);
    static std::shared_ptr<AlertPresenter> presentedSheet(const Window& window);

    // The current custom modal alert (null: none).
    static std::shared_ptr<ModalAlertView> currentModalAlert() { return ModalAlertView::currentAlert(); }

    // The last presented system alert of the window (null: none), and the
    // user's steps on it: typing into field `index` (replacing its text
    // through the edit path) and tapping an action by title with a real touch.
    static std::shared_ptr<AlertController> presentedAlertController(const Window& window);
    static bool fillAlertField(const Window& window, size_t index, const std::string& text);
    static bool tapAlertAction(const Window& window, const std::string& title);

    // Toasts shown on `view` (oldest first) and their texts.
    static std::vector<std::shared_ptr<ToastView>> toasts(const View& view) { return ToastView::shownToasts(view); }
    static std::vector<std::string> toastTexts(const View& view);
    // The newest shown toast on `view` (null: none).
    static std::shared_ptr<ToastView> lastToast(const View& view);
    // Toasts shown on the key window.
    static std::vector<std::shared_ptr<ToastView>> windowToasts();

    // The first shown waiting overlay in `root`'s tree (null: none).
    static std::shared_ptr<LoadingHud> hud(const std::shared_ptr<View>& root);
};

}  // namespace ui::testing
