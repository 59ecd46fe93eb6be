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
// The library (a soname, or a path) is opened once, by the first call on any thread that needs
// it, with every symbol bound at once and none put in the global scope. It is never closed.
//
// Two ways to meet a library that is not there:
// - symbol() / load(): the library is part of the program (libcurl); a library or symbol that
//   cannot be found ends the process with a message on standard error, the outcome of a
//   library missing at start, only later.
// - tryLoad() / findSymbol(): the library is optional (a plug-in module); they answer false or
//   null, error() says why, and the caller carries on without it.
class LazyLibrary {
public:
    explicit LazyLibrary(std::string soname);
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // The address of `name` in the library. Thread-safe.
    void* symbol(const char* name);
    // Opens the library now (from a background thread, say) so the first call does not wait.
    void load();

    // Opens the library if that was not tried yet; true when it is open. Thread-safe; a failed
    // open is not tried again.
    bool tryLoad();
    // The address of `name`, or null when the library is not open or lacks it.
    void* findSymbol(const char* name);
    // Why the library could not be opened: read it after tryLoad() (which orders the write
    // before the read); empty when the library is open.
    std::string error() const;

    const std::string& soname() const { return soname_; }

private:
    std::string soname_;
    std::once_flag once_;
    void* handle_ = nullptr;
    std::string error_;  // written once, inside the once_flag
};

}  // namespace libload
