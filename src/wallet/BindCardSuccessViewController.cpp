/*
 * Builds the card-bound confirmation screen from a registered layout, runs a once-a-second
 * count-down that ends in the finish action, and, when the caller did not say a trade password
 * exists, asks the server whether to offer setting one. The layout is registered on first load,
 * and viewDidLoad starts both the display link and the password query. Each tick and each server
 * answer reaches the screen through a weak pointer, so a freed screen is never touched. The link
 * is the shared state: stopCountdown drops it, and updateCountdown does nothing once it is gone.
 * The finish action, the set-password push, cleanSelf and teardown therefore all end the
 * count-down for good.
 */
#include "wallet/BindCardSuccessViewController.h"

#include <utility>

#include "api/WebClient.h"
#include "foundation/DisplayLink.h"
#include "foundation/Format.h"
#include "shell/ColorHex.h"
#include "ui/BarButtonItem.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Layer.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "wallet/SetDealPSWSeam.h"
#include "widgets/ProfileLayout.h"

namespace wallet {

namespace {

using profile::ProfileLayout;
using ui::LayoutConstraintMaker;

// Inset of the caption and the button from both side edges.
constexpr double kMargin = 15;
constexpr double kImageSide = 80;
constexpr double kButtonHeight = 44;
constexpr double kButtonCornerRadius = 4;

}  // namespace

std::shared_ptr<BindCardSuccessViewController> BindCardSuccessViewController::make(bool hasSetTransPSW) {
    return foundation::Object::create<BindCardSuccessViewController>(hasSetTransPSW);
}

BindCardSuccessViewController::BindCardSuccessViewController(bool hasSetTransPSW) : hasSetTransPSW_(hasSetTransPSW) {
    // Binds the action name the layout wires to the finish button, so a tap reaches
    // btnFinishClick.
    defineAction("btnFinishClick:", [this](ui::Control&) { btnFinishClick(); });
}

std::string BindCardSuccessViewController::countTitle(long count) {
    // %ld takes the long as is: countTitle(7) gives "确认(7s)".
    return foundation::Format::format("确认(%lds)", count);
}

void BindCardSuccessViewController::ensureLayout() {
    // Registers at most once per process; later loads find the entry in the shared registry and
    // skip this.
    if (!ui::LayoutRegistry::shared().contains(kLayoutName)) registerLayout();
}

void BindCardSuccessViewController::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        // The root takes the main screen's bounds, so the layout is built at full screen size.
        auto root = b.topLevel(ui::View::make(ui::Screen::main().bounds()));
        root->setBackgroundColor(ui::Color::white());
        auto image = ui::ImageView::make();
        image->setAccessibilityIdentifier("imgSuccess");
        image->setContentMode(ui::View::ContentMode::ScaleAspectFit);
        image->setImage(ui::Image::named(kImage));
        root->addSubview(image);
        LayoutConstraintMaker::make(image, [](LayoutConstraintMaker& make) {
            make.top().equalTo(50);
            make.centerX().equalToSuperview();
            make.size().equalTo(kImageSide);
        });
        auto caption = ProfileLayout::label(kCaption, ui::Font::systemFont(17), shell::ColorHex::hexStringToColor("2b2b2b"));
        caption->setAccessibilityIdentifier("lblCaption");
        root->addSubview(caption);
        LayoutConstraintMaker::make(caption, [&](LayoutConstraintMaker& make) {
            make.below(image, 20);
            make.horizontalEdges().equalToSuperview().inset(kMargin);
            make.height().equalTo(24);
        });
        auto button = ui::Button::make(ui::Button::Type::Custom);
        // Starts at kCountFrom so the button reads "确认(10s)" before the first tick lowers it.
        button->setTitle(countTitle(kCountFrom), ui::ControlState::Normal);
        button->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
        button->setBackgroundColor(shell::BaseViewController::themeColor());
        button->titleLabel()->setFont(ui::Font::systemFont(16));
        button->layer()->setCornerRadius(kButtonCornerRadius);
        button->setClipsToBounds(true);
        root->addSubview(button);
        // The outlet name must match btnFinish(); without it updateCountdown finds no button and
        // the title never changes, though the count still runs.
        b.namedOutlet("btnFinish", button);
        b.action(button, ui::ControlEvent::TouchUpInside, "btnFinishClick:");
        LayoutConstraintMaker::make(button, [&](LayoutConstraintMaker& make) {
            make.below(caption, 40);
            make.horizontalEdges().equalToSuperview().inset(kMargin);
            make.height().equalTo(kButtonHeight);
        });
    });
}

// --- building -------------------------------------------------------------------------------

void BindCardSuccessViewController::loadView() {
    ensureLayout();
    // Registering first lets the base loadView find the layout by name.
    shell::LayoutScreen<BindCardSuccessViewController>::loadView();
}

void BindCardSuccessViewController::initUIView() {
    navigationItem()->setTitle(kTitle);
    // Behind it lies the filled-in form: no swipe back to it.
    navigationControllerShouldReceiveGestural = false;
}

void BindCardSuccessViewController::viewDidLoad() {
    shell::BaseViewController::viewDidLoad();
    // With hasSetTransPSW on, nothing is asked and no set-password item ever appears.
    if (!hasSetTransPSW_) askPassword();
    auto weak = weakSelf<BindCardSuccessViewController>();
    // The weak capture keeps the link from holding the screen; once the screen is gone, lock fails
    // and the tick does nothing.
    link_ = foundation::DisplayLink::create([weak](foundation::DisplayLink&) {
        if (auto screen = weak.lock()) screen->updateCountdown();
    });
    // 60 frames per firing, once a second at 60 frames per second.
    link_->setFrameInterval(kFramesPerTick);
    link_->add(foundation::RunLoopMode::Common);
}

// --- the trade password ---------------------------------------------------------------------

void BindCardSuccessViewController::askPassword() {
    auto weak = weakSelf<BindCardSuccessViewController>();
    registerRequest(api::WebClient::sharedClient().isFirstModifyDealPwd(
        [weak](const api::Task&, bool hasOne, bool accepted, const std::optional<std::string>&) {
            // The callback gives hasOne before accepted; passwordAnswered takes them the other way
            // round.
            if (auto screen = weak.lock()) screen->passwordAnswered(accepted, hasOne);
        },
        [](const std::optional<std::string>&) {}));
}

void BindCardSuccessViewController::passwordAnswered(bool accepted, bool hasOne) {
    // Offered only on a clear "no password".
    if (!accepted || hasOne) return;
    auto weak = weakSelf<BindCardSuccessViewController>();
    // The item reaches setTransPSW through a weak pointer, so a tap after the screen is freed does
    // nothing.
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle(
        kSetPasswordTitle, ui::BarButtonItem::Style::Plain, [weak](ui::BarButtonItem&) {
            if (auto screen = weak.lock()) screen->setTransPSW();
        }));
}

bool BindCardSuccessViewController::offersSetPassword() {
    const auto& items = navigationItem()->rightBarButtonItems();
    // The item is recognised by its title, and only as the first right item.
    return !items.empty() && items.front()->title() == kSetPasswordTitle;
}

void BindCardSuccessViewController::setTransPSW() {
    auto nav = navigationController();
    // A tap that lands after another screen was pushed on top moves nothing.
    if (!nav || nav->topViewController().get() != this) return;
    // The count-down is stopped for good before the push. Coming back later shows the last count,
    // and the screen never finishes on its own.
    stopCountdown();
    nav->pushViewController(SetDealPSWSeam::make({}), true);
}

// --- the count-down -------------------------------------------------------------------------

void BindCardSuccessViewController::updateCountdown() {
    // A tick that fires after the link was dropped, or with the count already at 0, changes
    // nothing.
    if (!link_ || count_ <= 0) return;
    // From 10, the tenth tick brings the count to 0, titles the button "确认(0s)" and then runs the
    // finish action.
    --count_;
    if (auto button = btnFinish()) button->setTitle(countTitle(count_), ui::ControlState::Normal);
    if (count_ > 0) return;
    stopCountdown();
    btnFinishClick();
}

// Safe to call repeatedly: with no link, both steps do nothing.
void BindCardSuccessViewController::stopCountdown() {
    if (link_) link_->invalidate();
    link_.reset();
}

void BindCardSuccessViewController::btnFinishClick() {
    auto nav = navigationController();
    // Never from under another screen: a late tick moves nothing.
    if (!nav || nav->topViewController().get() != this) return;
    // Stopped before popping so that no tick fires during or after the pop.
    stopCountdown();
    // The stack is copied before popping, so the index below refers to the stack as it was.
    const auto stack = nav->viewControllers();
    if (stack.size() < 3) {
        nav->popToRootViewController(true);
        return;
    }
    // Example: with [A, B, form, this] the size is 4, so stack[1] = B, the screen that opened the
    // form; with exactly 3 this is stack[0], the root.
    nav->popToViewController(stack[stack.size() - 3].get(), true);
}

// Back does exactly what finish does, so it also goes past the form.
void BindCardSuccessViewController::goBack() { btnFinishClick(); }

void BindCardSuccessViewController::cleanSelf() { stopCountdown(); }

void BindCardSuccessViewController::teardown() {
    // The link is dropped before the base teardown runs.
    stopCountdown();
    shell::BaseViewController::teardown();
}

}  // namespace wallet
