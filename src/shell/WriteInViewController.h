#pragma once

// WriteInViewController ("填写资料"): the second step of a phone registration. Registration
// hands over the mobile number, SMS code, password, acceptance and invitation code as typed
// there; this screen adds a nickname and a gender ("1" for the first segment, as built; "0" for
// the second) and sends the registration (type 0, no platform id, no avatar). The account
// checks run here, also on what was typed on the registration screen; to correct one of those
// the user goes back, where the fields are kept. Going forward again makes a new instance.
//
// Confirming ends editing, shows the waiting overlay and stops the view's touches; a failure
// before the server accepted restores the form (overlay gone, touches on) and shows the
// message; after it the profile-completion form of the sign-in completion runs, which ends on
// a new main tab bar. The replies hold the screen until they arrive.
//
// The view comes from the interface layout "WriteInViewController" (registerLayout(), done by
// the registration function); its outlets carry their names as accessibility ids. A touch on
// the screen outside the fields ends editing.
//
// Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "shell/BaseViewController.h"
#include "shell/SignInScreen.h"

namespace ui {
class Button;
class SegmentedControl;
class TextField;
}  // namespace ui

namespace shell {

class WriteInViewController : public SignInScreen<WriteInViewController> {
    QV_VIEW_CLASS(WriteInViewController, BaseViewController)

public:
    static constexpr const char* kLayoutName = "WriteInViewController";
    static constexpr const char* kTitle = "填写资料";
    static constexpr const char* kMaleCode = "1";
    static constexpr const char* kFemaleCode = "0";
    static constexpr double kCornerRadius = 5;
    static constexpr double kSegmentFontSize = 15;
    // The layout's texts.
    static constexpr const char* kIntroText = "设置昵称和性别，完成注册";
    static constexpr const char* kNamePlaceholder = "请输入昵称";
    static constexpr const char* kMaleTitle = "男";
    static constexpr const char* kFemaleTitle = "女";
    static constexpr const char* kConfirmTitle = "完成";

    // The values registration hands over, as typed there.
    static std::shared_ptr<WriteInViewController> make(std::optional<std::string> phone,
                                                       std::optional<std::string> code,
                                                       std::optional<std::string> psw, bool accept,
                                                       std::optional<std::string> extendCode);
    WriteInViewController();

    // Registers the interface layout "WriteInViewController" (the registration function does).
    static void registerLayout();

    // --- the layout's outlets (null until the view has loaded)
    std::shared_ptr<ui::TextField> userNameLabel() const;
    std::shared_ptr<ui::SegmentedControl> genderSegment() const;
    std::shared_ptr<ui::Button> confirmButton() const;
    std::shared_ptr<ui::View> topView() const;

    // --- state
    const std::optional<std::string>& phone() const { return phone_; }
    const std::optional<std::string>& code() const { return code_; }
    const std::optional<std::string>& psw() const { return psw_; }
    bool accept() const { return accept_; }
    const std::optional<std::string>& extendCode() const { return extendCode_; }
    // The nickname as it was taken when the user confirmed.
    const std::optional<std::string>& userName() const { return userName_; }
    const std::string& gender() const { return gender_; }

    // --- actions
    // The gender control changed.
    void segmentValueChanged();
    // Sends the registration.
    void confirmButtonClicked();
    // The IM login of the sign-in completion, profile-completion form.
    void loginTXIM();

    // The base screen's set-up, then the title, the button's corners and the gender control.
    void viewDidLoad() override;
    // A touch that reaches the screen (none of the fields took it) ends editing.
    void touchesBegan(const ui::TouchSet& touches) override;

private:
    std::optional<std::string> phone_;
    std::optional<std::string> code_;
    std::optional<std::string> psw_;
    bool accept_ = false;
    std::optional<std::string> extendCode_;
    std::optional<std::string> userName_;
    std::string gender_ = kMaleCode;
};

}  // namespace shell
