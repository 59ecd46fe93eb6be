/*
 * Gives the connection listener's virtual destructor its one out-of-line definition.
 */
#include "im/ConnectionListener.h"

namespace im {

ConnectionListener::~ConnectionListener() = default;

}  // namespace im
