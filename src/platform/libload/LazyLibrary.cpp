#include "libload/LazyLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace libload {

namespace {

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "quenvox: %s\n", what.c_str());
    std::abort();
}

}  // namespace

LazyLibrary::LazyLibrary(std::string soname) : soname_(std::move(soname)) {}

bool LazyLibrary::tryLoad() {
    std::call_once(once_, [this] {
        // Every symbol now: an unresolved one fails here, not as a crash at its first call.
        // Local: the library's symbols never interpose on anyone else's, and its own calls to
        // its own functions stay inside it.
        handle_ = ::dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle_ == nullptr) {
            const char* error = ::dlerror();
            error_ = "cannot load " + soname_ + ": " + (error != nullptr ? error : "unknown error");
        }
    });
    return handle_ != nullptr;
}

std::string LazyLibrary::error() const {
    return error_;
}

void* LazyLibrary::findSymbol(const char* name) {
    if (!tryLoad()) return nullptr;
    return ::dlsym(handle_, name);
}

void LazyLibrary::load() {
    if (!tryLoad()) fail(error_);
}

void* LazyLibrary::symbol(const char* name) {
    load();
    void* address = ::dlsym(handle_, name);
    if (address == nullptr) fail(std::string("no ") + name + " in " + soname_);
    return address;
}

}  // namespace libload
