/*
 * Turns a JSON text into the messages a client should receive. parse reads the whole text with the
 * app's JSON parser and accepts either one object or a non-empty array of objects. It hands each
 * object to readMessage, which checks the allowed keys and fills a Message. A message's elements
 * always end up as JSON text in elemsJson: either encoded from a single text element or taken from
 * "elems". The first bad item stops the whole parse, leaving the output empty and an error that
 * names the item.
 */
#include "im/IncomingMessageList.h"

#include <nlohmann/json.hpp>

#include "foundation/Json.h"
#include "im/ElemCodec.h"
#include "im/TextElem.h"

namespace im {

namespace {

// Serialises without indentation (-1) and keeps non-ASCII characters as they are (ensure_ascii
// false); invalid UTF-8 is replaced instead of throwing.
std::string compact(const foundation::Json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool readMessage(const foundation::Json& item, const std::string& name, IncomingMessageList::Message& message,
                 std::string& error) {
    if (!item.is_object()) {
        error = name + " is not a JSON object";
        return false;
    }
    // Unknown keys are refused outright, so a misspelled key cannot silently drop part of the
    // message.
    for (const auto& [key, value] : item.items()) {
        if (key != "from" && key != "group" && key != "text" && key != "elems") {
            error = name + " has a key other than \"from\", \"group\", \"text\" and \"elems\"";
            return false;
        }
    }
    const auto from = item.find("from");
    if (from == item.end() || !from->is_string() || from->get_ref<const std::string&>().empty()) {
        error = name + ": \"from\" names no sender";
        return false;
    }
    message.from = from->get<std::string>();
    if (const auto group = item.find("group"); group != item.end()) {
        if (!group->is_string() || group->get_ref<const std::string&>().empty()) {
            error = name + ": \"group\" names no group";
            return false;
        }
        message.group = group->get<std::string>();
    }
    const auto text = item.find("text");
    const auto elems = item.find("elems");
    // The two end() comparisons are equal when both keys are present or both are absent; either
    // way the item is refused.
    if ((text == item.end()) == (elems == item.end())) {
        error = name + " needs \"text\" or \"elems\", one of them";
        return false;
    }
    if (text != item.end()) {
        // A JSON string is the element's text itself; any other value, such as {"type": "3"},
        // becomes its compact JSON text.
        const std::string body = text->is_string() ? text->get<std::string>() : compact(*text);
        message.elemsJson = ElemCodec::encode({TextElem::make(body)});
    } else if (elems->is_array()) {
        message.elemsJson = compact(*elems);
    } else if (elems->is_string()) {
        message.elemsJson = elems->get<std::string>();
    } else {
        error = name + ": \"elems\" is a list of elements or their JSON text";
        return false;
    }
    return true;
}

}  // namespace

bool IncomingMessageList::parse(std::string_view text, std::vector<Message>& messages, std::string& error) {
    // Cleared first, so that every failure, including a JSON parse error, leaves no messages
    // behind.
    messages.clear();
    foundation::Json root;
    if (!foundation::parseJson(text, root)) {
        error = "the messages are not JSON";
        return false;
    }
    if (root.is_object()) {
        Message message;
        if (!readMessage(root, "the message", message, error)) return false;
        messages.push_back(std::move(message));
        return true;
    }
    if (!root.is_array()) {
        error = "the messages are neither a JSON object nor a list of them";
        return false;
    }
    if (root.empty()) {
        error = "the list holds no message";
        return false;
    }
    messages.reserve(root.size());
    // Items are named from 1: the third array entry is reported as "message 3".
    for (std::size_t i = 0; i < root.size(); ++i) {
        Message message;
        if (!readMessage(root[i], "message " + std::to_string(i + 1), message, error)) {
            // Drops the messages read before the failing one, so a caller never acts on half a
            // list.
            messages.clear();
            return false;
        }
        messages.push_back(std::move(message));
    }
    return true;
}

}  // namespace im
