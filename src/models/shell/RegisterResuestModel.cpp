/*
 * Builds registration requests and maps them to JSON. The constructor captures the device's model
 * name into a private member, and the "sourceType" key is bound to that member, not to the public
 * sourceType field. The long factory reuses the short one, then adds the platform and profile
 * fields.
 */
#include "models/shell/RegisterResuestModel.h"

#include <utility>

#include "models/shell/DeviceModelName.h"

namespace shell {

// Both factories start from this constructor, so the model name is taken once, when the model is
// made, and is not refreshed later.
RegisterResuestModel::RegisterResuestModel() : sourceTypeSent_(DeviceModelName::current()) {}

RegisterResuestModel RegisterResuestModel::modelWithPhone(std::optional<std::string> phone,
                                                          std::optional<std::string> verfyCode,
                                                          std::optional<std::string> password) {
    RegisterResuestModel model;
    model.phone = std::move(phone);
    model.code = std::move(verfyCode);
    model.psw = std::move(password);
    return model;
}

RegisterResuestModel RegisterResuestModel::modelWithPhone(
    std::optional<std::string> phone, std::optional<std::string> verfyCode,
    std::optional<std::string> password, std::optional<std::string> platformId, std::int64_t type,
    std::optional<std::string> name, std::optional<std::string> gender,
    std::optional<std::string> avatar, std::optional<std::string> extendCode,
    bool isReadAndAccept) {
    // Delegating keeps the phone, code and password assignment in one place, and the returned
    // model keeps the model name captured by its constructor.
    RegisterResuestModel model =
        modelWithPhone(std::move(phone), std::move(verfyCode), std::move(password));
    model.platformId = std::move(platformId);
    model.type = type;
    model.name = std::move(name);
    model.gender = std::move(gender);
    model.avatar = std::move(avatar);
    model.extendCode = std::move(extendCode);
    model.isReadAndAccept = isReadAndAccept;
    return model;
}

void RegisterResuestModel::describe(foundation::ModelMapper::Fields<RegisterResuestModel>& f) {
    f.field("phone", &RegisterResuestModel::phone);
    f.field("code", &RegisterResuestModel::code);
    f.field("psw", &RegisterResuestModel::psw);
    f.field("platformId", &RegisterResuestModel::platformId);
    // type is a plain integer that starts at 0, which is kTypePhone, so a model from the short
    // factory asks for a plain phone registration unless type is changed.
    f.field("type", &RegisterResuestModel::type);
    f.field("name", &RegisterResuestModel::name);
    f.field("gender", &RegisterResuestModel::gender);
    f.field("avatar", &RegisterResuestModel::avatar);
    f.field("extendCode", &RegisterResuestModel::extendCode);
    // Uses the captured member, which is why a value stored in sourceType never reaches the JSON.
    f.field("sourceType", &RegisterResuestModel::sourceTypeSent_);
    f.field("isReadAndAccept", &RegisterResuestModel::isReadAndAccept);
}

}  // namespace shell
