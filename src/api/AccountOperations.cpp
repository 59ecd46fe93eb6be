#include "api/AccountOperations.h"

#include "api/OperationRules.h"
#include "api/WebClient.h"

namespace api {

WebClient& AccountOperations::client() { return static_cast<WebClient&>(*this); }

}  // namespace api
