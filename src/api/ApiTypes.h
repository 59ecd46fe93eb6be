#pragma once

// Callback types shared by the transport and every server operation.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "api/ResponseContainerModel.h"
#include "net/HttpTask.h"

namespace api {

// The data task of a request, as the operations hand it to their callers.
using Task = std::shared_ptr<net::HttpTask>;
// The reply of a request that reached the server and answered with JSON (any `success`).
using ReplyBlock = std::function<void(const Task&, const ResponseContainerModel&)>;
// Maps a read envelope into what its reply block uses (a list's models), off the main loop:
// it must read nothing but the envelope. Its result reaches the block as the envelope's `mapped`.
using ReplyMapper = std::function<std::any(const ResponseContainerModel&)>;
// A failed request: the transport's description, or nullopt when it was cancelled.
using ErrorBlock = std::function<void(const Task&, const std::optional<std::string>& errorText)>;
// The failure block of the operations: a text to show, or nullopt for nothing to show.
using FailureBlock = std::function<void(const std::optional<std::string>& msg)>;

}  // namespace api
