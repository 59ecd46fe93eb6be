/*
 * Gives the listener's virtual destructor one out-of-line definition.
 */
#include "im/UserStatusListener.h"

namespace im {

UserStatusListener::~UserStatusListener() = default;

}  // namespace im
