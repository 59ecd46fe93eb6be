#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/JsonValue.h"
#include "foundation/ModelMapper.h"
#include "models/shell/TagModel.h"
#include "models/shell/UserBaseInfo.h"

namespace shell {

// The signed-in user's full record, as the server returns it and as the session store keeps
// it. Its JSON carries the base fields first (the IM identifier among them), then these.
struct UserInfo : UserBaseInfo {
    std::optional<std::string> txUserSig;  // IM signature for the user's own IM log-in
    std::optional<std::string> phone;
    std::optional<std::string> city;
    std::optional<std::string> lat;
    std::optional<std::string> lng;
    std::int64_t videoCount = 0;
    bool isHost = false;
    std::optional<std::string> birth;
    bool isRemained = false;  // the reminder switch of the own profile header
    std::optional<std::string> hobby;
    std::optional<std::string> expandCode;  // promotion code
    std::optional<std::string> liveCoverUrl;
    std::optional<std::string> provId;
    std::optional<std::string> provName;
    std::optional<std::string> cityId;
    std::optional<std::string> cityName;
    std::optional<std::string> areaId;
    std::optional<std::string> areaName;
    std::optional<std::string> age;
    std::optional<std::string> constellation;
    std::optional<std::string> quenvoxcurrencyCount;  // points balance
    std::optional<std::string> cashAccountCount;      // cash balance
    double evaluateValue = 0;
    // The user's tags: the JSON array as received, every element and key kept, also through
    // the stored record (entries that are not tag objects included).
    foundation::JsonValue tags;

    // The tags as records: the object entries of `tags`, in order (others are left out).
    std::vector<TagModel> tagModels() const;

    static void describe(foundation::ModelMapper::Fields<UserInfo>& f);
};

}  // namespace shell
