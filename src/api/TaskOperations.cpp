#include "api/TaskOperations.h"

#include "api/OperationRules.h"
#include "api/WebClient.h"

namespace api {

WebClient& TaskOperations::client() { return static_cast<WebClient&>(*this); }

}  // namespace api
