#pragma once

// The envelope of every server reply: {"code", "msg", "data", "success"}. The transport hands it
// to the operation, whose own rule decides what `success` false means; the transport never
// looks inside.

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/JsonValue.h"
#include "foundation/ModelMapper.h"

namespace api {

struct ResponseContainerModel {
    // The server's result code; 0 when absent.
    std::int64_t code = 0;
    // The server's message text; absent (nullopt) and empty ("") stay distinct.
    std::optional<std::string> msg;
    // The payload as received; a list reply holds "dataList" and "hasNextPage" in it.
    foundation::JsonValue data;
    // Whether the server carried out the operation.
    bool success = false;
    // What the request's mapper made of this envelope off the main loop (a list's models), when
    // it had one; not a field of the reply.
    std::shared_ptr<const std::any> mapped;

    static void describe(foundation::ModelMapper::Fields<ResponseContainerModel>& f);
};

}  // namespace api
