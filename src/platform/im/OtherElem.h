#pragma once

#include <memory>
#include <string>

#include "im/Elem.h"

namespace im {

// An element of a kind this client does not understand (sound, file, location...). `kind` keeps
// the sender's name for it so the message can still be stored and forwarded unchanged.
class OtherElem : public Elem {
public:
    static std::shared_ptr<OtherElem> make(std::string kind);

    ElemType type() const override { return ElemType::Other; }
    std::string kind() const { return kind_; }

private:
    std::string kind_;
};

}  // namespace im
