/*
 * Checks IncomingMessageList::parse, which reads JSON text giving one incoming message as an
 * object, or several as a list. Each message has a sender in "from", an optional "group", and its
 * content in either "text" or "elems". A "text" value becomes one text element through ElemCodec,
 * an "elems" list is written back compactly with its keys reordered, and an "elems" string is kept
 * as it is. The table pairs each input with the rendering that read gives, refusals included with
 * their messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "im/ElemCodec.h"
#include "im/IncomingMessageList.h"
#include "im/TextElem.h"

using im::IncomingMessageList;

namespace {

// "from|group|elements" per message, or "error: ...".
std::string read(const std::string& text) {
    // Renders the result as one string: either the error reason after "error: ", or each message
    // as from|group|elements joined by " ; ", with an absent group leaving "||".
    std::vector<IncomingMessageList::Message> messages;
    std::string error;
    if (!IncomingMessageList::parse(text, messages, error)) return "error: " + error;
    std::string out;
    for (const auto& m : messages) out += (out.empty() ? "" : " ; ") + m.from + "|" + m.group + "|" + m.elemsJson;
    return out;
}

}  // namespace

TEST(IncomingMessageListTest, ReadsMessagesAsTheServicesAccountsWouldSendThem) {
    // An object under "text" is stored as its compact JSON with keys reordered, wrapped as one
    // text element. The expectation is built through the same codec.
    const std::string notice = im::ElemCodec::encode({im::TextElem::make(R"({"content":{"roomId":"1"},"mType":"6"})")});
    const struct {
        const char* text;
        std::string read;
    } cases[] = {
        {R"({"from": "syslogic", "text": {"mType": "6", "content": {"roomId": "1"}}})", "syslogic||" + notice},
        {R"([{"from": "p", "text": "你好"}, {"from": "h", "group": "room-1", "text": "x"}])",
         "p||" + im::ElemCodec::encode({im::TextElem::make("你好")}) + " ; h|room-1|" +
             im::ElemCodec::encode({im::TextElem::make("x")})},
        // Elements as they travel: a list written back compactly, a text taken as it is.
        {R"({"from": "p", "elems": [{"type": "text", "text": "a"}]})", R"(p||[{"text":"a","type":"text"}])"},
        {R"({"from": "p", "elems": "not json"})", "p||not json"},
        // Refused, with the reason.
        {"[", "error: the messages are not JSON"},
        {"7", "error: the messages are neither a JSON object nor a list of them"},
        {"[]", "error: the list holds no message"},
        {R"([{"from": "p", "text": "a"}, 2])", "error: message 2 is not a JSON object"},
        {R"({"text": "a"})", "error: the message: \"from\" names no sender"},
        {R"({"from": "", "text": "a"})", "error: the message: \"from\" names no sender"},
        {R"({"from": 7, "text": "a"})", "error: the message: \"from\" names no sender"},
        {R"({"from": "p", "group": "", "text": "a"})", "error: the message: \"group\" names no group"},
        {R"({"from": "p"})", "error: the message needs \"text\" or \"elems\", one of them"},
        {R"({"from": "p", "text": "a", "elems": []})", "error: the message needs \"text\" or \"elems\", one of them"},
        {R"({"from": "p", "elems": 3})", "error: the message: \"elems\" is a list of elements or their JSON text"},
        {R"({"from": "p", "text": "a", "to": "q"})",
         "error: the message has a key other than \"from\", \"group\", \"text\" and \"elems\""},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c.text), c.read) << c.text;

    // Nested past the parser's depth limit: refused, not walked.
    EXPECT_EQ(read(std::string(100000, '[') + std::string(100000, ']')), "error: the messages are not JSON");
}
