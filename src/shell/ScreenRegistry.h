#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {
class ViewController;
}

namespace shell {

// Where the shell gets the screens of other subsystems without linking them: the tab roots,
// the screens the publish menu pushes, the phone sign-in screen, the screens the Mine tab
// opens and the later wallet screens the wallet opens. Each subsystem fills its
// factories in the registration function (AppRegistration); the shell asks by class name.
//
// Unfilled, a name gives a plain base screen named after the missing one (MissingScreen:
// className() and kind-of tests answer the name, its view's accessibility id is the name), so
// the app runs, and guards that look for a class by name still recognise it.
//
// Main thread only.
class ScreenRegistry {
public:
    using Factory = std::function<std::shared_ptr<ui::ViewController>()>;

    // The tab roots.
    static constexpr const char* kLive = "LiveViewController";
    static constexpr const char* kChannelLive = "ChannelLiveViewController";
    static constexpr const char* kDiscovery = "DiscoveryViewController";
    static constexpr const char* kMine = "MineViewController";
    // What the publish menu pushes.
    static constexpr const char* kHostLive = "HostLiveViewController";
    static constexpr const char* kEditTask = "EditTaskViewController";
    // The phone sign-in.
    static constexpr const char* kPhoneLogin = "PhoneLoginController";
    // What the Mine tab and its settings push, each made with no arguments.
    static constexpr const char* kRechargeQMoney = "RechargeQMoneyViewController";
    static constexpr const char* kMyPurse = "MyPurseViewController";
    static constexpr const char* kSecuritCenter = "QVSecuritCenterViewController";
    static constexpr const char* kViewer = "ViewerViewController";
    static constexpr const char* kHost = "HostViewController";
    static constexpr const char* kMessageRecord = "MessageRecordViewController";
    static constexpr const char* kUserInfo = "UserInfoViewController";
    static constexpr const char* kMyFocus = "MyFocusController";
    static constexpr const char* kFans = "FansViewController";
    static constexpr const char* kBlackList = "BlackListViewController";
    // What the wallet screens push, each made with no arguments: the received gifts and the
    // trade-password menu ("重置交易密码", "找回交易密码", titled "交易密码管理").
    static constexpr const char* kMyGift = "MyGiftViewController";
    static constexpr const char* kDealPSWManager = "DealPSWManagerController";

    // An empty factory unfills the name.
    static void setFactory(const std::string& name, Factory factory);
    static bool isFilled(const std::string& name);
    // Tests: every name back to unfilled.
    static void reset();

    // A new screen of that class: the factory's, else (unfilled, or a factory answering null)
    // a MissingScreen named after it.
    static std::shared_ptr<ui::ViewController> make(const std::string& name);
};

}  // namespace shell
