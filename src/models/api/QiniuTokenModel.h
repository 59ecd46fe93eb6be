#pragma once

// The `data` of the upload-token reply ("/confined/getQiniuConf").

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace api {

struct QiniuTokenModel {
    // The storage bucket's name (informational).
    std::optional<std::string> bucket;
    // The upload token.
    std::optional<std::string> token;

    static void describe(foundation::ModelMapper::Fields<QiniuTokenModel>& f);
};

}  // namespace api
