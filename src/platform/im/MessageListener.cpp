/*
 * Defines the abstract listener's virtual destructor out of line.
 */
#include "im/MessageListener.h"

namespace im {

MessageListener::~MessageListener() = default;

}  // namespace im
