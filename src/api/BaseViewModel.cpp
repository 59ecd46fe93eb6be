/*
 * Registers request tasks in a registry. At teardown it cancels the live ones through the
 * overridable cancelRequest, then logs the demangled class name.
 */
#include "api/BaseViewModel.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "foundation/Log.h"

namespace api {

BaseViewModel::~BaseViewModel() = default;

void BaseViewModel::registerRequest(const WebClient::Task& task) { requestArrary_.add(task); }

void BaseViewModel::cancelAllHTTPRequest() {
    // Each cancellation goes through the virtual cancelRequest, so a subclass that overrides it
    // sees every task cancelled here.
    for (const auto& task : requestArrary_.liveLastFirst()) cancelRequest(task);
}

void BaseViewModel::cancelRequest(const WebClient::Task& task) {
    WebClient::sharedClient().removeOperation(task);
}

std::string BaseViewModel::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled != nullptr) ? demangled : mangled;
    std::free(demangled);
    // The class's own name, without its namespaces.
    const auto colon = name.rfind("::", name.find('<'));
    // The search for "::" stops at the first '<', so "api::Foo<std::string>" loses only "api::".
    // With no '<', the whole name is searched.
    if (colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

void BaseViewModel::teardown() {
    cancelAllHTTPRequest();
    QV_LOGF("dealloc %@ %ld", className(), requestArrary_.size());
}

}  // namespace api
