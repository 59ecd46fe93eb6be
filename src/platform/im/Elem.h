#pragma once

namespace im {

enum class ElemType { Text, Image, Custom, Other };

// One part of a message. Messages are built from elements; only text elements carry the lines
// users type, the other kinds travel along unchanged.
class Elem {
public:
    virtual ~Elem();
    virtual ElemType type() const = 0;
};

}  // namespace im
