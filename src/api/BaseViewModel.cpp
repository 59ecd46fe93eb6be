#include "api/BaseViewModel.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "foundation/Log.h"

namespace api {

BaseViewModel::~BaseViewModel() = default;

void BaseViewModel::registerRequest(const WebClient::Task& task) {
    if (!task) return;
    requestArrary_.push_back(task);
}

void BaseViewModel::cancelAllHTTPRequest() {
    std::vector<WebClient::Task> live;
    live.reserve(requestArrary_.size());
    for (const auto& entry : requestArrary_) {
        if (auto task = entry.lock()) live.push_back(std::move(task));
    }
    for (auto it = live.rbegin(); it != live.rend(); ++it) cancelRequest(*it);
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
    if (colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

void BaseViewModel::teardown() {
    cancelAllHTTPRequest();
    QV_LOGF("dealloc %@ %ld", className(), requestArrary_.size());
}

}  // namespace api
