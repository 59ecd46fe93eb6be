#pragma once

#include <memory>
#include <string>

#include "im/Elem.h"

namespace im {

// An element of a kind this client does not understand (sound, file, location...). `kind` keeps
// the sender's name for it, and a received one the whole element as the sender wrote it, so the
// message is stored and forwarded unchanged.
class OtherElem : public Elem {
public:
    static std::shared_ptr<OtherElem> make(std::string kind);
    // A received element: its kind and the JSON object it came as.
    static std::shared_ptr<OtherElem> received(std::string kind, std::string json);

    ElemType type() const override { return ElemType::Other; }
    std::string kind() const { return kind_; }
    // The element as received (one JSON object); empty for one made here.
    const std::string& json() const { return json_; }

private:
    std::string kind_;
    std::string json_;
};

}  // namespace im
