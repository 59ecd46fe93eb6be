/*
 * Keeps one registered factory per room dialog in a single function-local static and hands out
 * what each builds. Every make call checks its factory first; an unset one writes a debug line and
 * returns null rather than calling an empty function.
 */
#include "live/RoomDialogSeam.h"

#include "foundation/Log.h"
#include "ui/ViewController.h"

namespace live {

namespace {

struct Factories {
    RoomDialogSeam::SettingsDialogFactory settings;
    RoomDialogSeam::UserCardFactory card;
    RoomDialogSeam::CharmRankFactory charm;
};

Factories& factories() {
    // Built on first use; the setters, reset and the make calls all reach this same instance.
    static Factories shared;
    return shared;
}

}  // namespace

void RoomDialogSeam::setSettingsDialogFactory(SettingsDialogFactory factory) {
    factories().settings = std::move(factory);
}

void RoomDialogSeam::setUserCardFactory(UserCardFactory factory) { factories().card = std::move(factory); }

void RoomDialogSeam::setCharmRankFactory(CharmRankFactory factory) { factories().charm = std::move(factory); }

// Assigns a value-initialized set, so all three factories are empty again.
void RoomDialogSeam::reset() { factories() = {}; }

std::shared_ptr<RoomSettingsDialog> RoomDialogSeam::makeSettingsDialog() {
    if (!factories().settings) {
        QV_LOG("no room settings dialog to show");
        return nullptr;
    }
    return factories().settings();
}

std::shared_ptr<RoomUserCard> RoomDialogSeam::makeUserCard() {
    if (!factories().card) {
        QV_LOG("no user card to show");
        return nullptr;
    }
    return factories().card();
}

std::shared_ptr<ui::ViewController> RoomDialogSeam::makeCharmRank(const std::string& userId) {
    if (!factories().charm) {
        QV_LOGF("no charm rank screen to open for %@", userId);
        return nullptr;
    }
    return factories().charm(userId);
}

}  // namespace live
