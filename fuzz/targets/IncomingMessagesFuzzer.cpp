// Message lists of the console's `receive` (im::IncomingMessageList): a list is read whole or
// refused with a reason, every message it gives names a sender, and its elements travel as
// text the IM client's own decoding reads.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "im/ElemCodec.h"
#include "im/IncomingMessageList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<im::IncomingMessageList::Message> messages;
    std::string error;
    const bool read = im::IncomingMessageList::parse(text, messages, error);
    QV_FUZZ_CHECK(read ? !messages.empty() : messages.empty() && !error.empty());
    for (const auto& message : messages) {
        QV_FUZZ_CHECK(!message.from.empty());
        const auto received = im::ElemCodec::decodeReceived(message.elemsJson);
        QV_FUZZ_CHECK(received.stored.text || !received.stored.json.empty() || received.elems.empty());
    }
    return 0;
}
