/*
 * Builds and inspects messages: make() gives each one a fresh v4 UUID, elements are appended in
 * order and read back by index, description() renders a log line, and same() compares handles by
 * id.
 */
#include "im/Message.h"

#include "foundation/Uuid.h"
#include "im/Conversation.h"
#include "im/CustomElem.h"
#include "im/ImageElem.h"
#include "im/OtherElem.h"
#include "im/TextElem.h"

namespace im {

std::shared_ptr<Message> Message::make() {
    auto msg = std::make_shared<Message>();
    msg->setMsgId(foundation::Uuid::v4());
    return msg;
}

void Message::addElem(std::shared_ptr<Elem> elem) {
    // Null elements are skipped, which lets description() dereference every stored element.
    if (elem) elems_.push_back(std::move(elem));
}

std::shared_ptr<Elem> Message::getElem(int i) const {
    // Negative or past-the-end indexes return null rather than touching the vector.
    if (i < 0 || i >= elemCount()) return nullptr;
    return elems_[static_cast<size_t>(i)];
}

std::string Message::description() const {
    std::string text = "msg " + msgId_ + " from " + (sender_.empty() ? "?" : sender_);
    if (conversation_) {
        text += " in " + std::to_string(static_cast<int>(conversation_->getType())) + ":" +
                conversation_->getReceiver();
    }
    text += " [";
    for (size_t i = 0; i < elems_.size(); ++i) {
        if (i > 0) text += ", ";
        switch (elems_[i]->type()) {
            case ElemType::Text:
                // The cast relies on an element reporting ElemType::Text being a TextElem.
                text += "\"" + static_cast<const TextElem&>(*elems_[i]).text() + "\"";
                break;
            case ElemType::Image:
                text += "[image]";
                break;
            case ElemType::Custom:
                text += "[custom]";
                break;
            case ElemType::Other:
                text += "[other]";
                break;
        }
    }
    text += "]";
    return text;
}

bool Message::same(const std::shared_ptr<Message>& a, const std::shared_ptr<Message>& b) {
    // With a null handle, true only when both are null.
    if (!a || !b) return !a && !b;
    return *a == *b;
}

}  // namespace im
