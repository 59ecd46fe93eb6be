#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "automation/CommandRunner.h"

namespace app {

// The console's `receive` in the running app: the messages of an im::IncomingMessageList go to
// the user signed in to IM through the in-process IM service, as the service delivers what
// arrives from the network, so the client stores and decodes them and the app delegate turns
// them into the app's notifications as it does for any other. "{server}" anywhere in the text
// stands for the server's address (the fixture server's pictures). One-to-one messages go to
// the signed-in user; a group line goes to the group's members, and only while the signed-in
// user is one of them (in the room). Main thread only.
class ConsoleMessages {
public:
    static automation::CommandRunner::Delivery deliver(const std::string& json, std::optional<std::size_t> turn);
};

}  // namespace app
