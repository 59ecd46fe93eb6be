#pragma once

// Callback types shared by the transport and every server operation.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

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
// A reply block together with its mapper, so that a rule that hands on a list's models says once
// how they are mapped and every request made with it maps them off the main loop. Made from any
// reply block (no mapper); called as the block itself.
struct ReplyRule {
    ReplyBlock block;
    ReplyMapper mapper;

    ReplyRule() = default;
    ReplyRule(ReplyBlock b, ReplyMapper m) : block(std::move(b)), mapper(std::move(m)) {}
    template <class F, std::enable_if_t<!std::is_same_v<std::decay_t<F>, ReplyRule> &&
                                            std::is_constructible_v<ReplyBlock, F>,
                                        int> = 0>
    ReplyRule(F&& f) : block(std::forward<F>(f)) {}  // NOLINT: any block is a rule without a mapper

    explicit operator bool() const { return static_cast<bool>(block); }
    void operator()(const Task& task, const ResponseContainerModel& envelope) const { block(task, envelope); }
};
// A failed request: the transport's description, or nullopt when it was cancelled.
using ErrorBlock = std::function<void(const Task&, const std::optional<std::string>& errorText)>;
// The failure block of the operations: a text to show, or nullopt for nothing to show.
using FailureBlock = std::function<void(const std::optional<std::string>& msg)>;

}  // namespace api
