#pragma once

#include <memory>
#include <string>
#include <vector>

#include "automation/ViewRef.h"
#include "ui/AlertController.h"
#include "ui/AlertPresenter.h"
#include "ui/BlockAlertView.h"
#include "ui/LoadingHud.h"
#include "ui/ModalAlertView.h"
#include "ui/ToastView.h"
#include "ui/Window.h"

namespace automation {

// Finds the app's transient widgets: alerts, presented cards and sheets,
// toasts and waiting overlays, and taps alert buttons the way a user does.
class WidgetFinder {
public:
    // The alert on top (null: none shown).
    static std::shared_ptr<ui::BlockAlertView> currentAlert() { return ui::BlockAlertView::currentAlert(); }
    // Taps button `index` of the current alert through real touches when it
    // is in a window (else as a direct tap). False: no alert or no such button.
    static bool tapAlertButton(long index);
    // The last presented AlertPresenter of the window's presentation chain,
    // optionally of one style (null: none).
    static std::shared_ptr<ui::AlertPresenter> presentedCard(const ui::Window& window);
    static std::shared_ptr<ui::AlertPresenter> presentedAlert(const ui::Window& window);
    static std::shared_ptr<ui::AlertPresenter> presentedSheet(const ui::Window& window);

    // The current custom modal alert (null: none).
    static std::shared_ptr<ui::ModalAlertView> currentModalAlert() { return ui::ModalAlertView::currentAlert(); }

    // The last presented system alert of the window (null: none), and the
    // user's steps on it: typing into field `index` (replacing its text
    // through the edit path) and tapping an action by title with a real touch.
    static std::shared_ptr<ui::AlertController> presentedAlertController(const ui::Window& window);
    static bool fillAlertField(const ui::Window& window, size_t index, const std::string& text);
    static bool tapAlertAction(const ui::Window& window, const std::string& title);

    // Toasts shown on `view` (oldest first) and their texts.
    static std::vector<std::shared_ptr<ui::ToastView>> toasts(ViewRef<const ui::View> view);
    static std::vector<std::string> toastTexts(ViewRef<const ui::View> view);
    // The newest shown toast on `view` (null: none).
    static std::shared_ptr<ui::ToastView> lastToast(ViewRef<const ui::View> view);
    // Toasts shown on the key window.
    static std::vector<std::shared_ptr<ui::ToastView>> windowToasts();
    static std::vector<std::string> windowToastTexts();

    // The first shown waiting overlay in `root`'s tree (null: none).
    static std::shared_ptr<ui::LoadingHud> hud(ViewRef<ui::View> root);
};

}  // namespace automation
