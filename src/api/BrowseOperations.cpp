#include "api/BrowseOperations.h"

#include "api/OperationRules.h"
#include "api/WebClient.h"

namespace api {

WebClient& BrowseOperations::client() { return static_cast<WebClient&>(*this); }

}  // namespace api
