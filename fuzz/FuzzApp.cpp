/*
 * Builds the shared app world once per process: the fuzz loop, a fresh temporary data folder with
 * singletons reset onto it, a delegate with a key window, and user 7 signed in with IM started.
 * clearScreens() finishes pending work and dismisses alerts after each input.
 */
#include "FuzzApp.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>

#include "FuzzLoop.h"
#include "api/QVAPPSingleton.h"
#include "foundation/UserDefaults.h"
#include "im/ImClient.h"
#include "models/shell/UserInfo.h"
#include "push/PushService.h"
#include "shell/AppDelegate.h"
#include "shell/RoomEntrySeam.h"
#include "ui/BlockAlertView.h"
#include "ui/ModalAlertView.h"
#include "ui/Window.h"

namespace fuzzapp {

App& app() {
    // Runs once, on the first call; the App is never deleted.
    static App* world = [] {
        fuzzloop::setUp();
        auto* w = new App();
        // mkdtemp rewrites the X's in place, so the array must be writable.
        char pattern[] = "/tmp/qv-fuzz-XXXXXX";
        if (!::mkdtemp(pattern)) {
            std::perror("mkdtemp");
            std::abort();
        }
        w->dataDir = pattern;
        foundation::UserDefaults::resetStandard(w->dataDir);
        shell::QVAPPSingleton::resetForTesting();
        im::ImClient::resetShared(nullptr, w->dataDir);
        push::PushService::resetShared();
        shell::RoomEntrySeam::reset();
        w->delegate = shell::AppDelegate::make();
        w->window = ui::Window::make();
        w->window->makeKeyAndVisible();
        w->delegate->setWindow(w->window);

        // The session store gets user 7, with IM identity im_7, before initTXYTX runs.
        auto& store = shell::QVAPPSingleton::instance();
        store.cacheUserIDAndTicket("7", "ticket-7");
        shell::UserInfo record;
        record.userId = "7";
        record.txIdentifier = "im_7";
        record.txUserSig = "sig-im_7";
        store.setCurrentLoginUserInfo(record);
        w->delegate->initTXYTX();
        fuzzloop::settle();
        return w;
    }();
    return *world;
}

void clearScreens() {
    fuzzloop::settle(5);
    ui::BlockAlertView::dismissAll();
    ui::ModalAlertView::dismissAll();
    fuzzloop::settle(5);
}

}  // namespace fuzzapp
