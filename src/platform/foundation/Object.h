#pragma once

#include <cassert>
#include <cstddef>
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
//
// weakly(&T::method) makes a callback that does not keep the object alive:
// a callable taking the method's arguments that calls the method while the
// object lives and does nothing once it is gone. Server replies, timers and
// notifications hand their blocks to it:
//
//   client.getUserInfo(request, weakly(&ProfileScreen::onLoaded), weakly(&ProfileScreen::onFailed));
//   client.getPage(page, weakly(&ListScreen::onPage, ticket), weakly(&ListScreen::onFailed, ticket));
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

    // Null / expired when the object is not (or no longer) owned. T must be
    // the object's class or one of its bases (checked in debug builds).
    template <class T = Object>
    std::shared_ptr<T> sharedSelf() {
        auto self = weak_from_this().lock();
        assert((!self || isA<T>(self.get())) && "sharedSelf/weakSelf<T>: the object is not a T");
        return std::static_pointer_cast<T>(std::move(self));
    }
    // Asks for the weak reference before any owner exists (in a constructor)
    // fail in debug builds: that reference would stay empty, so a callback
    // holding it could never run. didCreate() is the place for them. Inside
    // teardown() the reference exists and has expired, as documented above.
    template <class T = Object>
    std::weak_ptr<T> weakSelf() {
        assert(hasBeenOwned() && "weakSelf/weakly: the object is not owned yet (a constructor?); use didCreate()");
        return sharedSelf<T>();
    }

    // A callable of the method's arguments that runs the method on this
    // object while it lives and does nothing (returns nothing) once it is
    // gone. It holds the object weakly; the object's class must be T or
    // derived from it, and the object must already be owned (see weakSelf).
    //
    // Leading arguments may be bound: weakly(&Screen::onPage, ticket) is a
    // callable of the method's remaining arguments that passes a copy of
    // `ticket` first. Bound values are held by value for the callable's life.
    template <class T, class R, class... Args, class... Bound>
    auto weakly(R (T::*method)(Args...), Bound... bound) {
        static_assert(std::is_base_of_v<Object, T>, "weakly takes methods of Object subclasses");
        return weakCall(weakSelf<T>(), method, dropFront<sizeof...(Bound)>(Types<Args...>{}),
                        std::move(bound)...);
    }
    template <class T, class R, class... Args, class... Bound>
    auto weakly(R (T::*method)(Args...) const, Bound... bound) {
        static_assert(std::is_base_of_v<Object, T>, "weakly takes methods of Object subclasses");
        return weakCall(weakSelf<T>(), method, dropFront<sizeof...(Bound)>(Types<Args...>{}),
                        std::move(bound)...);
    }

protected:
    Object();
    virtual void didCreate() {}
    virtual void teardown() {}

private:
    template <class... Ts>
    struct Types {};
    // The parameter list without its first N types: what a callable with N bound
    // leading arguments still takes.
    template <std::size_t N, class... Ts>
    static auto dropFront(Types<Ts...> all) {
        static_assert(N <= sizeof...(Ts), "weakly: more bound arguments than the method takes");
        if constexpr (N == 0) {
            return all;
        } else {
            return dropTail<N>(all);
        }
    }
    template <std::size_t N, class Head, class... Tail>
    static auto dropTail(Types<Head, Tail...>) {
        return dropFront<N - 1>(Types<Tail...>{});
    }
    template <class T, class Method, class... Rest, class... Bound>
    static auto weakCall(std::weak_ptr<T> weak, Method method, Types<Rest...>, Bound... bound) {
        return [weak = std::move(weak), method, ... bound = std::move(bound)](Rest... rest) {
            if (auto self = weak.lock()) ((*self).*method)(bound..., std::forward<Rest>(rest)...);
        };
    }

    template <class T>
    static bool isA(Object* object) {
        return dynamic_cast<T*>(object) != nullptr;
    }
    // True once an owner was set up, even when it is gone again: an expired
    // weak reference still shares the owner's control block, an unset one
    // shares none.
    bool hasBeenOwned() const {
        const std::weak_ptr<const Object> self = weak_from_this();
        const std::weak_ptr<const Object> none;
        return self.owner_before(none) || none.owner_before(self);
    }
};

}  // namespace foundation
