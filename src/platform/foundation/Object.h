#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace foundation {

// Base of reference objects (screens, views, view models, requests...): held
// by std::shared_ptr, referred to weakly by std::weak_ptr.
//
// Object::create<T>(args...) is the only way to make one. Its deleter first
// calls teardown() and only then deletes, so a teardown override runs while
// the whole object (derived parts included) is alive and virtual calls still
// reach the most derived class, which is what the destruction hooks of
// screens and view models rely on (cancelling their requests, invalidating
// their timers, removing observers).
//
// During teardown() the last strong reference is already gone: weak
// references to the object (weakSelf() included) have expired and
// shared_from_this() must not be called. Objects may not be resurrected.
//
// didCreate() runs right after construction, when weakSelf() already works:
// the place for registrations that need a weak reference to the object.
//
//   class Screen : public foundation::Object {
//       friend class foundation::Object;  // when the constructor is not public
//       Screen(int id);
//       void didCreate() override { subscribe(weakSelf<Screen>()); }
//       void teardown() override { request_->cancel(); }
//   };
//   auto screen = foundation::Object::create<Screen>(7);
class Object : public std::enable_shared_from_this<Object> {
public:
    template <class T, class... A>
    static std::shared_ptr<T> create(A&&... args) {
        static_assert(std::is_base_of_v<Object, T>, "Object::create makes Object subclasses only");
        T* raw = new T(std::forward<A>(args)...);
        std::shared_ptr<T> owned(raw, [](T* obj) {
            static_cast<Object*>(obj)->teardown();
            delete obj;
        });
        static_cast<Object*>(owned.get())->didCreate();
        return owned;
    }

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Null / expired when the object is not (or no longer) owned.
    template <class T = Object>
    std::shared_ptr<T> sharedSelf() {
        return std::static_pointer_cast<T>(weak_from_this().lock());
    }
    template <class T = Object>
    std::weak_ptr<T> weakSelf() {
        return sharedSelf<T>();
    }

protected:
    Object();
    virtual void didCreate() {}
    virtual void teardown() {}
};

}  // namespace foundation
