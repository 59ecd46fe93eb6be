#pragma once

#include <mutex>
#include <string>

namespace libload {

// A shared library opened on first use instead of at process start. Each library the dynamic
// linker loads at start (and each one it pulls in) is paid for before the first screen; one
// that only later work needs is cheaper opened then.
//
//     static LazyLibrary lib("libexample.so.1");
//     auto fn = reinterpret_cast<int (*)(int)>(lib.symbol("example_call"));
//
// The library is opened once, by the first symbol() call on any thread, with its symbols kept
// out of the global scope. A library or symbol that cannot be found ends the process with a
// message on standard error: the outcome of a library missing at start, only later.
class LazyLibrary {
public:
    explicit LazyLibrary(std::string soname);
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // The address of `name` in the library. Thread-safe.
    void* symbol(const char* name);
    // Opens the library now (from a background thread, say) so the first call does not wait.
    void load();

    const std::string& soname() const { return soname_; }

private:
    std::string soname_;
    std::once_flag once_;
    void* handle_ = nullptr;
};

}  // namespace libload
