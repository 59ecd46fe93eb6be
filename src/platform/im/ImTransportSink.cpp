/*
 * Gives the abstract sink interface its out-of-line default destructor.
 */
#include "im/ImTransportSink.h"

namespace im {

ImTransportSink::~ImTransportSink() = default;

}  // namespace im
