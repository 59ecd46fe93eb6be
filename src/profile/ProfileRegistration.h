#pragma once

// What the profile screens give the app, registered once before the first screen by the
// composition root (app/AppRegistration): the Mine tab and what it opens (settings, about,
// feedback, invitation, live-start reminders, the own profile page and its editor), private
// messages (the conversation list and the chat behind ChatScreenSeam), another user's page
// behind OtherUserMainSeam, and the follow, fans and black lists with their rows. resetAll()
// takes out what registerAll() put in, but for the registries themselves. Main thread only.
namespace profile {

class ProfileRegistration {
public:
    ProfileRegistration() = delete;

    static void registerAll();
    static void resetAll();
};

}  // namespace profile
