#pragma once

// BaseRequest: the common base of the server request models. It holds nothing itself; a request
// model is a plain struct deriving from it that declares its fields with a static `describe`
// (see foundation/ModelMapper.h), and its parameter dictionary is what the server client sends.
//
//     struct UserBase : api::BaseRequest {
//         std::optional<std::string> ownerId;
//         static void describe(foundation::ModelMapper::Fields<UserBase>& f) {
//             f.field("ownerId", &UserBase::ownerId);
//         }
//     };
//     foundation::OrderedJson params;
//     api::parameterDictionary(request, params);  // {"ownerId":"7"}, absent texts left out

#include "foundation/Json.h"
#include "foundation/ModelMapper.h"

namespace api {

struct BaseRequest {};

// The request's parameter dictionary into `out`: declared fields in order, absent texts left
// out, scalars always present. Usable with only the forward-declared JSON types.
template <class T>
void parameterDictionary(const T& request, foundation::OrderedJson& out) {
    foundation::ModelMapper::toJson(request, out);
}

// The same by value (the caller's .cpp includes <nlohmann/json.hpp>).
template <class J = foundation::OrderedJson, class T>
J parameterDictionary(const T& request) {
    return foundation::ModelMapper::parameters<J>(request);
}

}  // namespace api
