/*
 * Defines Object's defaulted constructor and virtual destructor out of line.
 */
#include "foundation/Object.h"

namespace foundation {

Object::Object() = default;
Object::~Object() = default;

}  // namespace foundation
