/*
 * Keeps the links from screens and views to their tab bar controller, and the pop-and-select
 * helpers built on them. Screen links live in one process-wide table keyed by address, with both
 * sides held weakly and stale entries dropped on lookup or on the next set; view links are
 * associated values. A screen's lookup tries its own link, then each parent's, then the window's
 * root. popAndSelect pops and selects at once; the completion forms only defer handing over the
 * result.
 */
#include "shell/NRBTabBarControllerExtention.h"

#include <optional>
#include <unordered_map>

#include "foundation/RunLoop.h"
#include "shell/NRBTabBarController.h"
#include "ui/NavigationController.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace shell {

namespace {

// Name of the associated value that holds a view's weak link.
constexpr const char* kAssociatedKey = "nrb_tabBarController";

// Screens' attachments. An entry keeps its screen weakly, so an address reused by a new screen
// never finds the entry of a dead one.
struct Attachment {
    std::weak_ptr<ui::ViewController> screen;
    std::weak_ptr<NRBTabBarController> controller;
};

std::unordered_map<const ui::ViewController*, Attachment>& attachments() {
    static std::unordered_map<const ui::ViewController*, Attachment> table;
    return table;
}

std::shared_ptr<NRBTabBarController> attachedTo(const ui::ViewController& screen) {
    auto& table = attachments();
    auto it = table.find(&screen);
    if (it == table.end()) return nullptr;
    // An expired screen locks to null, which never equals &screen, so dead entries go here as well
    // as reused addresses. A live entry whose controller has expired stays and answers null, so
    // lookup moves on to the parent.
    if (it->second.screen.lock().get() != &screen) {
        table.erase(it);
        return nullptr;
    }
    return it->second.controller.lock();
}

std::shared_ptr<NRBTabBarController> windowRootController() {
    auto window = NRBTabBarController::rootWindow();
    // Null when there is no window or its root is of another class.
    return window ? std::dynamic_pointer_cast<NRBTabBarController>(window->rootViewController()) : nullptr;
}

// The root screen of tab `index` (the first screen of a navigation tab).
std::shared_ptr<ui::ViewController> tabRoot(const NRBTabBarController& tabs, std::size_t index) {
    // An out-of-range index, or a navigation tab with an empty stack, answers null.
    if (index >= tabs.viewControllers().size()) return nullptr;
    auto tab = tabs.viewControllers()[index];
    if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(tab)) {
        return nav->viewControllers().empty() ? nullptr : nav->viewControllers().front();
    }
    return tab;
}

std::shared_ptr<ui::ViewController> popAndSelect(ui::ViewController& from, std::optional<std::size_t> index,
                                                 const std::string& className) {
    // Looked up before popping, while `from` is still on its stack and can still reach the
    // controller through its parents.
    auto tabs = NRBTabBarControllerExtention::nrb_tabBarController(from);
    // A screen inside a navigation stack pops that stack; a navigation screen passed itself pops
    // its own. The pop happens even when no tab bar controller is found.
    if (auto nav = from.navigationController()) {
        nav->popToRootViewController(false);
    } else if (auto own = dynamic_cast<ui::NavigationController*>(&from)) {
        own->popToRootViewController(false);
    }
    if (!tabs) return nullptr;
    if (!index) {
        // The first tab whose root matches wins; none means null and no selection.
        for (std::size_t i = 0; i < tabs->viewControllers().size(); ++i) {
            auto root = tabRoot(*tabs, i);
            if (root && root->isKindOfClassNamed(className)) {
                index = i;
                break;
            }
        }
        if (!index) return nullptr;
    }
    auto root = tabRoot(*tabs, *index);
    // A bad index selects nothing, so the current tab stays.
    if (root) tabs->setSelectedIndex(*index);
    return root;
}

void later(std::shared_ptr<ui::ViewController> root, NRBTabBarControllerExtention::Completion completion) {
    // Without a completion nothing is posted; the pop and selection have already happened. A null
    // root is still handed over.
    if (!completion) return;
    foundation::RunLoop::main().post(
        [root = std::move(root), completion = std::move(completion)] { completion(root); });
}

}  // namespace

std::shared_ptr<NRBTabBarController> NRBTabBarControllerExtention::nrb_tabBarController(ui::ViewController& screen) {
    if (auto attached = attachedTo(screen)) return attached;
    // Recursion up the parents: an attachment on a screen overrides any of its ancestors'.
    if (auto parent = screen.parentViewController()) return nrb_tabBarController(*parent);
    return windowRootController();
}

std::shared_ptr<NRBTabBarController> NRBTabBarControllerExtention::nrb_tabBarController(ui::View& view) {
    if (const auto* weak = view.associated<std::weak_ptr<NRBTabBarController>>(kAssociatedKey)) {
        if (auto attached = weak->lock()) return attached;
    }
    // Views do not walk their superviews; without a live link they go straight to the window's
    // root.
    return windowRootController();
}

void NRBTabBarControllerExtention::nrb_setTabBarController(ui::ViewController& screen,
                                                           const std::shared_ptr<NRBTabBarController>& controller) {
    auto& table = attachments();
    // Each set sweeps the entries of dead screens, so they do not pile up.
    std::erase_if(table, [](const auto& entry) { return entry.second.screen.expired(); });
    if (!controller) {
        table.erase(&screen);
        return;
    }
    table[&screen] = Attachment{screen.weakSelf<ui::ViewController>(), controller};
}

void NRBTabBarControllerExtention::nrb_setTabBarController(ui::View& view,
                                                           const std::shared_ptr<NRBTabBarController>& controller) {
    // A null controller stores an empty weak reference, which locks to null, so lookup falls back
    // to the window's root as if detached.
    view.setAssociatedValue(kAssociatedKey, std::weak_ptr<NRBTabBarController>(controller));
}

std::shared_ptr<ui::ViewController> NRBTabBarControllerExtention::nrb_popSelectTabBarChildViewControllerAtIndex(
    ui::ViewController& from, std::size_t index) {
    return popAndSelect(from, index, {});
}

void NRBTabBarControllerExtention::nrb_popSelectTabBarChildViewControllerAtIndex(ui::ViewController& from,
                                                                                 std::size_t index,
                                                                                 Completion completion) {
    later(popAndSelect(from, index, {}), std::move(completion));
}

std::shared_ptr<ui::ViewController> NRBTabBarControllerExtention::nrb_popSelectTabBarChildViewControllerForClassType(
    ui::ViewController& from, const std::string& className) {
    return popAndSelect(from, std::nullopt, className);
}

void NRBTabBarControllerExtention::nrb_popSelectTabBarChildViewControllerForClassType(ui::ViewController& from,
                                                                                      const std::string& className,
                                                                                      Completion completion) {
    later(popAndSelect(from, std::nullopt, className), std::move(completion));
}

}  // namespace shell
