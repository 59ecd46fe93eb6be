// The app delegate's IM dispatch: elements from outside (or the bytes as one text) arriving as
// a server notice, a room line and a private message to a signed-in user.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzApp.h"
#include "im/Conversation.h"
#include "im/Elem.h"
#include "im/ElemCodec.h"
#include "im/Message.h"
#include "im/TextElem.h"
#include "shell/AppDelegate.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzapp::app();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& world = fuzzapp::app();
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto elems = im::ElemCodec::decode(text);
    if (elems.empty()) elems.push_back(im::TextElem::make(text));

    const struct {
        const char* sender;
        im::ConversationType type;
        const char* receiver;
    } kinds[] = {{shell::AppDelegate::kSystemSender, im::ConversationType::C2C, "7"},
                 {"im_9", im::ConversationType::Group, "room_1"},
                 {"im_9", im::ConversationType::C2C, "im_9"}};
    std::vector<std::shared_ptr<im::Message>> batch;
    int n = 0;
    for (const auto& kind : kinds) {
        auto msg = im::Message::make();
        msg->setMsgId("fuzz-" + std::to_string(n++));
        msg->setSender(kind.sender);
        msg->setConversation(im::Conversation::make(kind.type, kind.receiver));
        for (const auto& elem : elems) msg->addElem(elem);
        batch.push_back(msg);
    }
    world.delegate->onNewMessage(batch);
    fuzzapp::clearScreens();
    return 0;
}
