#include "api/LiveRoomOperations.h"

#include "api/OperationRules.h"
#include "api/WebClient.h"

namespace api {

WebClient& LiveRoomOperations::client() { return static_cast<WebClient&>(*this); }

}  // namespace api
