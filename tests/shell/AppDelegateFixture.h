#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "api/NotificationNames.h"
#include "api/QVAPPSingleton.h"
#include "foundation/ModelMapper.h"
#include "foundation/NotificationCenter.h"
#include "foundation/ObservationToken.h"
#include "foundation/UserDefaults.h"
#include "im/Conversation.h"
#include "im/ImClient.h"
#include "im/Message.h"
#include "models/shell/SystemNotiModel.h"
#include "models/shell/UserBaseInfo.h"
#include "models/shell/UserInfo.h"
#include "push/PushService.h"
#include "shell/AppDelegate.h"
#include "shell/C2CMessageObject.h"
#include "shell/RoomEntrySeam.h"
#include "support/ControllerTest.h"
#include "support/TempDir.h"

namespace apptest {

// One application notification as observers saw it: its name, its object in short text form
// and its user info ("" when empty).
struct Post {
    std::string name;
    std::string object;
    std::string userInfo;
    bool operator==(const Post&) const = default;
};

inline void PrintTo(const Post& p, std::ostream* os) {
    *os << "{" << p.name << ", " << p.object << ", " << p.userInfo << "}";
}

// "sender"/"conversationReceiver" user info in the compact form Post keeps.
inline std::string lineInfo(const std::string& sender, const std::string& receiver) {
    return nlohmann::json{{shell::kImMessageSenderKey, sender}, {shell::kImConversationReceiverKey, receiver}}
        .dump();
}

// A fresh application around an AppDelegate: defaults and session store in a temporary folder,
// a fresh IM client and service, a fresh push service, the room seams unfilled, the delegate's
// window the test's key window, and every notification the shell posts recorded.
class AppDelegateTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        foundation::UserDefaults::resetStandard(dir_.path());
        shell::QVAPPSingleton::resetForTesting();
        im::ImClient::resetShared(nullptr, dir_.path());
        push::PushService::resetShared();
        shell::RoomEntrySeam::reset();
        delegate_ = shell::AppDelegate::make();
        delegate_->setWindow(appWindow());
        recorder_ = foundation::NotificationCenter::defaultCenter().addObserver(
            "", [this](const foundation::Notification& n) { record(n); });
    }

    void TearDown() override {
        recorder_.remove();
        delegate_.reset();
        shell::RoomEntrySeam::reset();
        im::ImClient::resetShared(nullptr, dir_.path());
        push::PushService::resetShared();
        shell::QVAPPSingleton::setImLoginIdentifierProvider({});
        shell::QVAPPSingleton::resetForTesting();
        ControllerTest::TearDown();
    }

    // A session for user `userId` with a stored record carrying an IM identity.
    void signIn(const std::string& userId, const std::string& imIdentifier = "im_7") {
        auto& store = shell::QVAPPSingleton::instance();
        store.cacheUserIDAndTicket(userId, "ticket-" + userId);
        shell::UserInfo record;
        record.userId = userId;
        record.txIdentifier = imIdentifier;
        record.txUserSig = "sig-" + imIdentifier;
        store.setCurrentLoginUserInfo(record);
    }

    // A session and an IM login through the delegate; true when the IM login succeeded.
    bool loginToIm(const std::string& userId = "7", const std::string& imIdentifier = "im_7") {
        signIn(userId, imIdentifier);
        bool ok = false;
        delegate_->initTXYTX([&] { ok = true; });
        runUntilIdle();
        return ok;
    }

    static std::string describeObject(const foundation::Notification& n) {
        if (!n.object()) return "";
        if (auto m = n.objectAs<shell::SystemNotiModel>()) {
            return "notice " + m->mType.value_or("?") + " room=" + m->content.roomId.value_or("");
        }
        if (auto l = n.objectAs<shell::UserBaseInfo>()) {
            return "line " + l->userId.value_or("-") + "/" + l->text.value_or("-") + "/" +
                   std::to_string(l->type);
        }
        if (auto c = n.objectAs<shell::C2CMessageObject>()) {
            return "c2c " + (c->msg ? c->msg->msgId() : "?") + " in " +
                   (c->conversation ? c->conversation->getReceiver() : "?");
        }
        if (auto s = n.objectAs<std::string>()) return "text " + *s;
        return "(unknown object)";
    }

    void record(const foundation::Notification& n) {
        static const std::set<std::string> kShellNames = [] {
            std::set<std::string> names(shell::kSystemNoticeNames.begin(), shell::kSystemNoticeNames.end());
            names.insert({shell::TextOnlyMessagesNotification, shell::GroupMessagesNotification,
                          shell::C2CMessagesNotification, shell::QXUIApplicationDidRegisterForRemoteNotifications,
                          shell::QXUIApplicationDidReceivedPushNotification});
            return names;
        }();
        if (!kShellNames.count(n.name())) return;
        posts_.push_back({n.name(), describeObject(n), n.userInfo().empty() ? "" : n.userInfo().dump()});
    }

    qvtest::TempDir dir_;
    std::shared_ptr<shell::AppDelegate> delegate_;
    std::vector<Post> posts_;
    foundation::ObservationToken recorder_;
};

}  // namespace apptest
