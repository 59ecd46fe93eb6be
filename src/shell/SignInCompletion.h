#pragma once

// SignInCompletion: what every sign-in screen runs once the server has accepted a sign-in,
// registration or platform sign-in and the session is stored:
//
//   2. fetch the signed-in user's record ("/confined/getUserData" for currentLoginUserId);
//   3. store it as the session store's current record;
//   4. (the screen's loginTXIM) IM set-up and login through the application delegate
//      (AppDelegate::initTXYTX) with the stored record's identity;
//   5. IM login succeeded: a new main tab bar becomes the key window's root, "登录成功" shows on
//      the window, the upload token is fetched;
//   6. IM login failed: "登录失败，请重新登录" on the screen, which stays.
//
// The four screens that sign a user in differ only in small things, listed once per screen in
// a Form: when their waiting overlay goes, whether their view's touches come back on, what a
// failed record fetch shows, and the extra steps on IM success and failure. Each screen's
// loginTXIM is one call with its own Form.
//
// A fetch that brings no record (refused, or a record without a user id) is a failed fetch:
// the IM login never runs with the record left from before, which may be another user's.
// Whatever fails after the server accepted, the session stays stored, so the next start opens
// the main tab bar.
//
// Replacing the root releases the sign-in screens and whatever presented them; nothing after
// it touches them.
//
// Main thread only.

#include <memory>

namespace shell {

class BaseViewController;

class SignInCompletion {
public:
    static constexpr const char* kSignedInText = "登录成功";
    static constexpr const char* kFailedText = "登录失败，请重新登录";
    static constexpr const char* kBindingFetchFailedText = "登录失败，请返回登录界面，重新登录";

    // How the screen's view takes touches while the completion runs (a form that switches them
    // off does so when its action starts).
    enum class Touch {
        Untouched,        // left as it is
        OnOnceFetchSent,  // on again as soon as the record fetch has been sent
        OnAfterOutcome,   // on again after a failed record fetch and after either IM result
    };

    // The extra steps of one outcome, in this order.
    struct Extras {
        bool hidesOverlay = false;
        bool endsEditing = false;  // in the screen's view
        bool logsOutcome = false;  // the failure's message, or "成功", to the debug log
    };

    // One screen's form of the completion.
    struct Form {
        const char* screen;  // for debug lines
        // Holds the screen until its replies arrive; otherwise weakly, and a reply for a screen
        // that has gone does nothing.
        bool keepsScreen = true;
        // The waiting overlay goes right after the IM login has started (else the screen hid it
        // before the completion).
        bool hidesOverlayOnceImLoginStarts = true;
        Touch touch = Touch::Untouched;
        // Step 2 failed: the extras, then this failure toast (none: nothing shown).
        Extras fetchFailed;
        const char* fetchFailedText = kFailedText;
        // Step 5: the extras before the toast and the new root.
        Extras imSucceeded;
        // Step 6: the extras before kFailedText.
        Extras imFailed;
    };

    // The landing screen's social sign-in: overlay gone before the completion, a failed fetch
    // only logged, a failed IM login logged and then the toast; the screen held weakly.
    static const Form kLanding;
    // Phone sign-in: overlay gone once the IM login started; failures hide it and end editing;
    // editing ended before the new root.
    static const Form kPhoneSignIn;
    // Phone binding after a platform sign-in: touches back once the fetch is sent; its own
    // text for a failed fetch.
    static const Form kPhoneBinding;
    // Profile completion: touches back after every outcome; outcomes logged.
    static const Form kProfileCompletion;

    SignInCompletion() = delete;

    // Steps 2 to 6 for `screen` (a null screen does nothing).
    static void start(const std::shared_ptr<BaseViewController>& screen, const Form& form);
    // Steps 4 to 6: what a screen's loginTXIM is.
    static void loginTXIM(const std::shared_ptr<BaseViewController>& screen, const Form& form);

    // A new main tab bar configuration whose controller becomes the key window's root (the old
    // root and everything it presents are released at the end of the turn).
    static void showMainTabBar();
};

}  // namespace shell
