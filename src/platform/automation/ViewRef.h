#pragma once

#include <memory>
#include <type_traits>

namespace automation {

// A view handed to a driver or a finder: a reference, a raw pointer or a
// shared pointer alike, so `TouchDriver::tap(button)`, `tap(*button)` and
// `tap(button.get())` all read the same. Null only from a null pointer.
template <class T>
class ViewRef {
public:
    using Mutable = std::remove_const_t<T>;

    ViewRef(T& view) : view_(&view) {}
    ViewRef(T* view) : view_(view) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    ViewRef(const std::shared_ptr<U>& view) : view_(view.get()) {}

    T* get() const { return view_; }
    T& operator*() const { return *view_; }
    T* operator->() const { return view_; }
    explicit operator bool() const { return view_ != nullptr; }
    // The owning pointer (views are always owned by a shared_ptr); null for null.
    std::shared_ptr<Mutable> shared() const {
        return view_ ? const_cast<Mutable*>(view_)->template sharedSelf<Mutable>() : nullptr;
    }

private:
    T* view_;
};

}  // namespace automation
