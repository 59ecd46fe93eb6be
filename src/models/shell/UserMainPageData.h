/*
 * Declares the main-page reply: profile texts, a level record that may be missing, two scores and
 * the raw tag list, all read through the model mapper.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/JsonValue.h"
#include "foundation/ModelMapper.h"
#include "models/shell/LevelInfo.h"

namespace shell {

// Reply of a user's main page.
struct UserMainPageData {
    std::optional<std::string> charm;
    // std::optional lets a missing level record be told apart from a default-built LevelInfo.
    std::optional<LevelInfo> levelInfo;
    std::optional<std::string> honour;
    std::optional<std::string> account;
    std::optional<std::string> nickName;
    std::int64_t gender = 0;
    foundation::JsonValue tags;  // the list as received
    std::optional<std::string> area;
    // A 32-bit integer, unlike the 64-bit gender beside it.
    std::int32_t age = 0;
    std::optional<std::string> constellation;
    std::optional<std::string> hobby;
    std::optional<std::string> signLine;
    double publishScore = 0;
    double receivingScore = 0;

    static void describe(foundation::ModelMapper::Fields<UserMainPageData>& f);
};

}  // namespace shell
