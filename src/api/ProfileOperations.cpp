#include "api/ProfileOperations.h"

#include "api/OperationRules.h"
#include "api/WebClient.h"

namespace api {

WebClient& ProfileOperations::client() { return static_cast<WebClient&>(*this); }

}  // namespace api
