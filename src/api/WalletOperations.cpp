#include "api/WalletOperations.h"

#include "api/OperationRules.h"
#include "api/WebClient.h"

namespace api {

WebClient& WalletOperations::client() { return static_cast<WebClient&>(*this); }

}  // namespace api
