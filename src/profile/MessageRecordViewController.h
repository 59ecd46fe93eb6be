#pragma once

// MessageRecordViewController ("会话"): the signed-in user's private conversations, one 75-pt
// MessageRecordCell per peer, in the IM client's order, each with the peer's server profile.
// The Mine tab's message button pushes it.
//
// - Profiles ("/confined/getSimpleUserData") are kept for the screen's life
//   (MessageRecordProfiles): a load asks only for peers without one, a message from a peer
//   with one asks nothing, and a peer's request is never sent twice while it is out. A new
//   screen asks every peer again, so a changed nickname shows on the next visit.
// - loadNewDatas, under the waiting overlay: at build (the pull header starts at once), on a
//   pull and when a chat opened from here goes back. It walks the client's private
//   conversations, asks for the profiles it lacks, and shows, in the client's order, every
//   conversation whose peer has a profile (one without is left out). Only the latest load
//   lands: the answer of a load overtaken by another changes nothing. A peer whose row was
//   added by a message while the load was out keeps it, at the top: the load's answer was read
//   before that message came. userInfos and conversations always change together and stay
//   aligned.
// - A row opens ChatViewController with its conversation and profile; its backActionBlock
//   reloads this list.
// - The row action "删除" deletes the conversation from the IM client (type 1, its peer; the
//   messages are kept) and the row, without asking.
// - A private message ("C2CMessagesNotification"): a row whose profile has the sender's userId
//   is reloaded in place, else the peer goes in at row 0 (unless its conversation was deleted
//   while the profile was on its way). A failed request, or a reply without a profile,
//   changes nothing.
//
// The table comes from the interface layout "MessageRecordViewController" (outlet tableView).
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/shell/UserBaseInfo.h"
#include "shell/LayoutScreen.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace foundation {
class Notification;
}

namespace im {
class Conversation;
}

namespace ui {
class RefreshControl;
class TableView;
}  // namespace ui

namespace profile {

class MessageRecordProfiles;

class MessageRecordViewController : public shell::LayoutScreen<MessageRecordViewController>,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
    QV_VIEW_CLASS(MessageRecordViewController, shell::BaseViewController)

public:
    static constexpr const char* kLayoutName = "MessageRecordViewController";
    static constexpr const char* kTitle = "会话";
    static constexpr const char* kDeleteTitle = "删除";
    static constexpr double kRowHeight = 75;

    static std::shared_ptr<MessageRecordViewController> make() {
        return foundation::Object::create<MessageRecordViewController>();
    }
    static void registerLayout();

    std::shared_ptr<ui::TableView> tableView() const;
    const std::shared_ptr<ui::RefreshControl>& refreshHeader() const { return refreshHeader_; }
    const std::vector<shell::UserBaseInfo>& userInfos() const { return userInfos_; }
    const std::vector<std::shared_ptr<im::Conversation>>& conversations() const { return conversations_; }

    // Reloads the whole list.
    void loadNewDatas();
    void receivedNewMessage(const foundation::Notification& notification);
    // What "删除" does for a row.
    void deleteRow(long row);

    void initUIView() override;

    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(userInfos_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::vector<std::shared_ptr<ui::TableViewRowAction>> editActionsForRowAtIndexPath(ui::TableView&,
                                                                                      const ui::IndexPath&) override;

protected:
    void teardown() override;

private:
    void onLoaded(std::uint64_t load, const std::vector<std::shared_ptr<im::Conversation>>& conversations);
    void onPeerProfile(const std::shared_ptr<im::Conversation>& conversation,
                       const std::optional<shell::UserBaseInfo>& profile);

    std::vector<shell::UserBaseInfo> userInfos_;
    std::vector<std::shared_ptr<im::Conversation>> conversations_;
    std::shared_ptr<ui::RefreshControl> refreshHeader_;
    std::shared_ptr<MessageRecordProfiles> profiles_;
    // The latest load; answers of earlier ones are dropped.
    std::uint64_t load_ = 0;
    bool loading_ = false;
    // The peers whose rows a message added while the latest load was out.
    std::vector<std::string> addedDuringLoad_;
};

}  // namespace profile
