#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace im {

// Messages written down as the service's accounts would send them, for delivering them to a
// client as the service delivers messages from the network (the console's `receive`). The text
// is one message or a JSON list of them; each message is an object:
//
//   {"from": "syslogic", "text": {"mType": "6", "content": {...}}}     one-to-one, a notice
//   {"from": "peer_7", "text": "你好"}                                  one-to-one, a plain text
//   {"from": "host_1", "group": "room-30001", "text": {"type": "3"}}    a line of a group
//   {"from": "peer_7", "elems": [{"type": "text", "text": "hi"}]}      the elements themselves
//
// - "from": the sender's IM identifier (not empty).
// - "group": the group the line belongs to; without it the message is one-to-one, from the
//   sender to whoever receives it.
// - "text": one text element: a JSON text as it stands, any other JSON value as its compact
//   JSON text (a notice or a room line written as an object).
// - "elems": the elements as the service carries them (ElemCodec's form): a list, or a JSON
//   text taken as it is, so that what the client makes of malformed elements can be seen.
// Exactly one of "text" and "elems"; no other key. The text is read with the app's
// depth-limited parser.
class IncomingMessageList {
public:
    struct Message {
        std::string from;
        std::string group;      // empty: one-to-one
        std::string elemsJson;  // the elements as they travel
    };

    // The messages, in order; false (and `error`) when the text is not as described.
    static bool parse(std::string_view text, std::vector<Message>& messages, std::string& error);
};

}  // namespace im
