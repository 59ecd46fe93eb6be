#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"

namespace shell {

// Request of a registration or of a phone binding after a platform sign-in ("/open/phoneRegister").
struct RegisterResuestModel : api::BaseRequest {
    std::optional<std::string> phone;
    std::optional<std::string> code;
    std::optional<std::string> psw;
    std::optional<std::string> platformId;
    std::int64_t type = 0;  // kTypePhone or kTypeBinding
    std::optional<std::string> name;
    std::optional<std::string> gender;      // "1" male, "0" otherwise
    std::optional<std::string> avatar;      // URL of the platform avatar
    std::optional<std::string> extendCode;  // invitation code
    // What a caller stores here is kept but never sent: "sourceType" always carries the
    // device's model name (see sourceTypeSent()).
    std::optional<std::string> sourceType;
    bool isReadAndAccept = false;  // the agreement was accepted

    static constexpr std::int64_t kTypePhone = 0;    // plain phone registration
    static constexpr std::int64_t kTypeBinding = 2;  // phone binding after a platform sign-in

    // Takes the device's model name (DeviceModelName::current()) for "sourceType".
    RegisterResuestModel();

    // What "sourceType" carries: the device's model name as it was when the model was made,
    // whatever `sourceType` holds, so every registration names the device it came from.
    const std::optional<std::string>& sourceTypeSent() const { return sourceTypeSent_; }

    // Phone, code and password only.
    static RegisterResuestModel modelWithPhone(std::optional<std::string> phone,
                                               std::optional<std::string> verfyCode,
                                               std::optional<std::string> password);
    // Everything but `sourceType`.
    static RegisterResuestModel modelWithPhone(
        std::optional<std::string> phone, std::optional<std::string> verfyCode,
        std::optional<std::string> password, std::optional<std::string> platformId,
        std::int64_t type, std::optional<std::string> name, std::optional<std::string> gender,
        std::optional<std::string> avatar, std::optional<std::string> extendCode,
        bool isReadAndAccept);

    static void describe(foundation::ModelMapper::Fields<RegisterResuestModel>& f);

private:
    std::optional<std::string> sourceTypeSent_;
};

}  // namespace shell
