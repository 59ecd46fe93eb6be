#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace foundation {
class Timer;
}

namespace live {

// A gift show for the development set-up: the server's gift notices, played from a file so that
// the running app shows gift banners and full-screen gifts without a real server behind it.
//
// Off unless the setting "demo.giftNotices" names a file: a JSON array of notice contents (the
// data of a type-6 notice; "{server}" in a text becomes the server's address). Every
// kInterval seconds the next one, in turn, reaches the signed-in user's IM sessions of the
// in-process IM service from the server's notice account, as the server would send it; nothing
// goes while nobody is signed in to IM. A room shows the notices that name it (or no room).
// Main thread only.
class RoomGiftDemo {
public:
    static constexpr double kInterval = 2.5;
    static constexpr const char* kSetting = "demo.giftNotices";

    // Starts the show when the setting names a readable list (the app's registration).
    static void startIfConfigured();
    // Stops it (the registrations' reset).
    static void reset();

    // The notices of a list file's text, "{server}" replaced by `server`; empty for a text that
    // is no JSON array of objects.
    static std::vector<std::string> noticesOf(const std::string& text, const std::string& server);
    // Delivers the next notice now; false when there is nothing to deliver or nobody to reach.
    static bool deliverNext();
    static bool isRunning();
};

}  // namespace live
