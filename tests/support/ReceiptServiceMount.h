#pragma once

#include <memory>
#include <string>
#include <utility>

#include "foundation/Settings.h"
#include "store/ReceiptVerificationService.h"
#include "support/FixtureServer.h"

namespace qvtest {

// Serves the store's receipt verification service on a fixture server at `path` and points
// the app's setting "iap.verifyUrl" at it. The service's delay and refusal become the fixture
// reply's hold and dropped connection. Header only: a test executable that includes it links
// the store layer itself.
inline void mountReceiptService(FixtureServer& server,
                                std::shared_ptr<const store::ReceiptVerificationService> service,
                                const std::string& path = "/verifyReceipt") {
    server.onRequest(path, [service = std::move(service)](const FixtureServer::RecordedRequest& request) {
        const auto answer = service->handle(request.body);
        FixtureServer::Reply reply;
        reply.status = answer.httpStatus;
        reply.body = answer.body;
        reply.contentType = answer.contentType;
        reply.delaySeconds = answer.delaySeconds;
        reply.dropConnection = answer.dropConnection;
        return reply;
    });
    foundation::Settings::shared().set("iap.verifyUrl", server.url(path));
}

}  // namespace qvtest
