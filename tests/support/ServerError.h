#pragma once

#include <string>

#include "net/JsonResponseSerializer.h"
#include "support/QvTest.h"

namespace qvtest {

// A request the server fails with HTTP 500 ("down", whatever its body): what the app shows for
// it, in a toast, an alert or a block's message.
//
//   server.replyOnce(api(kPath), FixtureServer::Reply::json("down", 500));
//   ...
//   EXPECT_EQ(toasts(screen), std::vector<std::string>{ServerError::kText});
struct ServerError {
    // "请求失败：内部服务器错误 (500)"
    static inline const std::string kText = net::JsonResponseSerializer::statusFailureText(500);
};

}  // namespace qvtest
