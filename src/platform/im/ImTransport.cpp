#include "im/ImTransport.h"

namespace im {

ImTransport::~ImTransport() = default;

}  // namespace im
