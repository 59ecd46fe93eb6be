#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace foundation {

// One posted notification, handed by reference to every matching observer.
//
// - name:     the notification name.
// - object:   an optional payload object, kept alive for the whole post. objectAs<T>() gives it
//             back typed, and only as the exact type it was posted as (a wrong type gives
//             nullptr, never a bad cast). Post a base-class pointer if observers read a base.
// - sender:   the identity observers filter on. When the poster gives none, the object's
//             address is used, so posting an object also makes it the sender.
// - userInfo: a JSON object (empty when none was given).
class Notification {
public:
    Notification(std::string name, std::shared_ptr<void> object, std::type_index objectType,
                 const void* sender, std::shared_ptr<const nlohmann::json> userInfo)
        : name_(std::move(name)),
          object_(std::move(object)),
          objectType_(objectType),
          sender_(sender != nullptr ? sender : object_.get()),
          userInfo_(std::move(userInfo)) {}

    const std::string& name() const { return name_; }
    const std::shared_ptr<void>& object() const { return object_; }
    std::type_index objectType() const { return objectType_; }
    const void* sender() const { return sender_; }

    // The user-info object; an empty JSON object when the post had none.
    const nlohmann::json& userInfo() const;

    template <class T>
    std::shared_ptr<T> objectAs() const {
        if (!object_ || objectType_ != std::type_index(typeid(T))) return nullptr;
        return std::static_pointer_cast<T>(object_);
    }

private:
    std::string name_;
    std::shared_ptr<void> object_;
    std::type_index objectType_;
    const void* sender_;
    std::shared_ptr<const nlohmann::json> userInfo_;
};

}  // namespace foundation
