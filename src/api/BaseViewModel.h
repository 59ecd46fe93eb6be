#pragma once

// BaseViewModel: the base of the view models that sit between a screen and WebClient. It
// remembers the tasks its subclass registers, without keeping them alive, and cancels those
// still running when it is destroyed, so no reply lands for an owner that has gone.
//
//     class MyPurseViewModel : public api::BaseViewModel { ... };
//     auto model = foundation::Object::create<MyPurseViewModel>();
//     model->registerRequest(WebClient::sharedClient().someOperation(...));
//
// Main thread only.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "api/RequestRegistry.h"
#include "api/WebClient.h"
#include "foundation/Object.h"
#include "net/HttpTask.h"

namespace api {

class BaseViewModel : public foundation::Object {
public:
    ~BaseViewModel() override;

    // Appends a weak reference to the task; a null task is ignored.
    void registerRequest(const WebClient::Task& task);
    // Cancels every registered task that still exists, last registered first.
    void cancelAllHTTPRequest();

    // Registry entries, released tasks included (entries are never removed).
    std::size_t requestCount() const { return requestArrary_.size(); }
    // The class name written in the destruction line ("MyPurseViewModel").
    virtual std::string className() const;

protected:
    friend class foundation::Object;
    BaseViewModel() = default;

    // Cancels one task; through the shared client's removeOperation.
    virtual void cancelRequest(const WebClient::Task& task);
    // Cancels what is still running, then writes "dealloc <class name> <entry count>".
    void teardown() override;

private:
    RequestRegistry requestArrary_;
};

}  // namespace api
