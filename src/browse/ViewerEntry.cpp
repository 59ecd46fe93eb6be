/*
 * Runs a viewer's entry into a room. The login gate comes first, then a password prompt for rooms
 * that have a secret, then the enterChannel request under the owner's waiting overlay. A success
 * hands over to the room screen and a refusal shows a failure toast. Every step locks the weakly
 * held owner and stops quietly if the owner is gone. Callbacks capture the entry weakly, so a late
 * reply does nothing once the entry is released.
 */
#include "browse/ViewerEntry.h"

#include <utility>

#include "api/WebClient.h"
#include "foundation/Log.h"
#include "models/live/EnterChannelModel.h"
#include "shell/BaseViewController.h"
#include "shell/RoomEntrySeam.h"
#include "ui/AlertAction.h"
#include "ui/AlertController.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"

namespace browse {

void ViewerEntry::enter(const live::LiveInfo& room) {
    auto owner = owner_.lock();
    if (!owner) return;
    // The room is copied into the gate's callback, so it stays valid until the user has signed in.
    owner->showLoginViewController([weak = weakSelf<ViewerEntry>(), room] {
        auto self = weak.lock();
        if (!self) return;
        if (room.secret) {
            self->showPasswordPrompt(room);
        } else {
            self->enterChannelWithSecret(room, std::nullopt);
        }
    });
}

void ViewerEntry::showPasswordPrompt(const live::LiveInfo& room) {
    auto owner = owner_.lock();
    if (!owner) return;
    auto alert = ui::AlertController::make(std::string(kPasswordTitle), std::nullopt, ui::AlertController::Style::Alert);
    alert->addTextField([](ui::TextField& field) {
        field.setPlaceholder(kPasswordPlaceholder);
        field.setSecureTextEntry(true);
    });
    // The field is kept on the entry because the confirm action reads its text later. Both buttons
    // clear it, so it is non-null only while the prompt is open.
    passwordField_ = alert->textFields().empty() ? nullptr : alert->textFields().front();
    auto weak = weakSelf<ViewerEntry>();
    alert->addAction(ui::AlertAction::make(kCancelTitle, ui::AlertAction::Style::Cancel, [weak](ui::AlertAction&) {
        if (auto self = weak.lock()) self->passwordField_.reset();
    }));
    alert->addAction(
        ui::AlertAction::make(kConfirmTitle, ui::AlertAction::Style::Default, [weak, room](ui::AlertAction&) {
            auto self = weak.lock();
            if (!self) return;
            // If the field is missing, the password reads as empty and takes the empty-password
            // path below.
            const std::string password = self->passwordField_ ? self->passwordField_->text() : std::string();
            self->passwordField_.reset();
            // An empty password ends the attempt with a toast and does not reopen the prompt.
            if (password.empty()) {
                if (auto screen = self->owner_.lock()) screen->showFailure(std::string(kEmptyPasswordText));
                return;
            }
            self->enterChannelWithSecret(room, password);
        }));
    owner->presentViewController(alert, true);
}

void ViewerEntry::enterChannelWithSecret(const live::LiveInfo& room, const std::optional<std::string>& password) {
    auto owner = owner_.lock();
    if (!owner) return;
    // The overlay shown here is hidden in onEntered or onRefused, whichever reply comes.
    owner->showWaiting();
    live::EnterChannelModel model = live::EnterChannelModel::forRoom(room);
    model.isBuyTicket = false;
    // secretNumber is set only for a typed password, so an open room sends none.
    if (password) model.secretNumber = password;
    auto weak = weakSelf<ViewerEntry>();
    auto task = api::WebClient::sharedClient().enterChannel(
        model,
        weakly(&ViewerEntry::onEntered, room),
        [weak](std::int64_t /*code*/, const std::optional<std::string>& msg) {
            if (auto self = weak.lock()) self->onRefused(msg);
        });
    // The task is registered with the owner screen, which then holds it.
    owner->registerRequest(task);
}

void ViewerEntry::onEntered(const live::LiveInfo& room, const std::optional<std::string>& rtmpurl, bool isTrysee) {
    auto owner = owner_.lock();
    // With no owner there is no navigation container to push onto. The reply is logged and
    // dropped.
    if (!owner) {
        QV_LOGF("room %@ not shown: its list screen has gone", room.roomId);
        return;
    }
    owner->hideWaiting();
    shell::RoomEntrySeam::handOver(owner->navigationController(), rtmpurl, isTrysee, room);
}

void ViewerEntry::onRefused(const std::optional<std::string>& msg) {
    auto owner = owner_.lock();
    if (!owner) return;
    // The failure toast is shown before the overlay is hidden.
    owner->showFailure(msg);
    owner->hideWaiting();
}

}  // namespace browse
