#include "im/Elem.h"

namespace im {

Elem::~Elem() = default;

}  // namespace im
