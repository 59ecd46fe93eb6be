#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "models/live/LiveInfo.h"
#include "models/live/RoomSetInfo.h"
#include "models/shell/UserBaseInfo.h"
#include "ui/View.h"

namespace ui {
class ViewController;
}

namespace live {

// The room settings dialog as the host header uses it: filled with the settings, it reports
// cancel or the edited settings. It never closes itself; the overlay closes its dialog slot.
class RoomSettingsDialog : public ui::View {
    QV_VIEW_CLASS(RoomSettingsDialog, ui::View)

public:
    using Cancel = std::function<void()>;
    using Enter = std::function<void(const RoomSetInfo& edited)>;

    explicit RoomSettingsDialog(const ui::Rect& frame = {}) : ui::View(frame) {}

    virtual void setInfo(const RoomSetInfo& info) = 0;
    void setCancel(Cancel cancel) { cancel_ = std::move(cancel); }
    void setEnter(Enter enter) { enter_ = std::move(enter); }
    const Cancel& cancel() const { return cancel_; }
    const Enter& enter() const { return enter_; }
    // The room screen's view, where the dialog's own messages show as toasts; kept weakly.
    void setRoomScreenView(std::weak_ptr<ui::View> view) { roomScreenView_ = std::move(view); }
    std::shared_ptr<ui::View> roomScreenView() const { return roomScreenView_.lock(); }

private:
    Cancel cancel_;
    Enter enter_;
    std::weak_ptr<ui::View> roomScreenView_;
};

class PersonalAlertDelegate;

// The user card as the overlay opens it: given a user record, the room role and the room that
// answers its actions, shown in a view, hidden again.
class RoomUserCard : public ui::View {
    QV_VIEW_CLASS(RoomUserCard, ui::View)

public:
    explicit RoomUserCard(const ui::Rect& frame = {}) : ui::View(frame) {}

    virtual void setUserBaseInfo(const shell::UserBaseInfo& info) = 0;
    virtual void setLiveType(std::int64_t role) = 0;
    // Who hears the card's actions, held weakly; a card without a room to answer ignores it.
    virtual void setDelegate(std::weak_ptr<PersonalAlertDelegate> /*delegate*/) {}
    virtual void showToView(const std::shared_ptr<ui::View>& view) = 0;
    virtual void hidden() = 0;
    virtual bool isShowing() const = 0;
};

// Where the overlay gets the room dialogs built elsewhere: the settings dialog, the user card
// and the host's charm rank screen. The features that build them fill these in; until then a
// request writes a debug line and gets none, and the overlay shows nothing for it.
// Main thread only.
class RoomDialogSeam {
public:
    using SettingsDialogFactory = std::function<std::shared_ptr<RoomSettingsDialog>()>;
    using UserCardFactory = std::function<std::shared_ptr<RoomUserCard>()>;
    using CharmRankFactory = std::function<std::shared_ptr<ui::ViewController>(const std::string& userId)>;

    static void setSettingsDialogFactory(SettingsDialogFactory factory);
    static void setUserCardFactory(UserCardFactory factory);
    static void setCharmRankFactory(CharmRankFactory factory);
    // Tests: all back to unfilled.
    static void reset();

    static std::shared_ptr<RoomSettingsDialog> makeSettingsDialog();
    static std::shared_ptr<RoomUserCard> makeUserCard();
    // The charm rank screen of the host `userId`.
    static std::shared_ptr<ui::ViewController> makeCharmRank(const std::string& userId);
};

}  // namespace live
