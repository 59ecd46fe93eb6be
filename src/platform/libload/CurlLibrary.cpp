#include "libload/CurlLibrary.h"

// The plain declarations: with GCC, curl.h otherwise turns the option setters into
// type-checking macros, which cannot be defined.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cstdarg>

namespace libload {

LazyLibrary& CurlLibrary::shared() {
    static LazyLibrary library(QV_CURL_SONAME);
    return library;
}

}  // namespace libload

namespace {

// libcurl's own function behind the entry point `Self` (same name, same type), looked up once.
template <auto Self>
auto real(const char* name) {
    static const auto fn = reinterpret_cast<decltype(Self)>(libload::CurlLibrary::shared().symbol(name));
    return fn;
}
#define QV_CURL_REAL(name) real<&::name>(#name)

// The one value after an option: its type follows from the option's number, as libcurl reads
// it (the same ranges serve easy and multi options).
template <class Result, class Handle, class Option>
Result forwardOption(Result (*fn)(Handle*, Option, ...), Handle* handle, Option option, va_list args) {
    const long number = option;
    if (number < CURLOPTTYPE_OBJECTPOINT) return fn(handle, option, va_arg(args, long));
    if (number < CURLOPTTYPE_FUNCTIONPOINT) return fn(handle, option, va_arg(args, void*));
    if (number < CURLOPTTYPE_OFF_T) return fn(handle, option, va_arg(args, void (*)()));
    if (number < CURLOPTTYPE_BLOB) return fn(handle, option, va_arg(args, curl_off_t));
    return fn(handle, option, va_arg(args, void*));
}

}  // namespace

#define QV_CURL_ENTRY __attribute__((visibility("hidden")))

// The entry points keep libcurl's own signatures, whose last named parameter before the values
// is an option enum. Clang reads the standard as leaving va_start after an enum undefined (the
// enum is not the int it is promoted to); the ABIs this builds for pass both alike, and libcurl's
// own definitions do the same.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wvarargs"
#endif

extern "C" {

QV_CURL_ENTRY CURLcode curl_global_init(long flags) { return QV_CURL_REAL(curl_global_init)(flags); }
QV_CURL_ENTRY void curl_global_cleanup(void) { QV_CURL_REAL(curl_global_cleanup)(); }

QV_CURL_ENTRY CURL* curl_easy_init(void) { return QV_CURL_REAL(curl_easy_init)(); }
QV_CURL_ENTRY void curl_easy_cleanup(CURL* easy) { QV_CURL_REAL(curl_easy_cleanup)(easy); }
QV_CURL_ENTRY void curl_easy_reset(CURL* easy) { QV_CURL_REAL(curl_easy_reset)(easy); }
QV_CURL_ENTRY const char* curl_easy_strerror(CURLcode code) { return QV_CURL_REAL(curl_easy_strerror)(code); }

QV_CURL_ENTRY CURLcode curl_easy_setopt(CURL* easy, CURLoption option, ...) {
    va_list args;
    va_start(args, option);
    const CURLcode result = forwardOption(QV_CURL_REAL(curl_easy_setopt), easy, option, args);
    va_end(args);
    return result;
}

// Every CURLINFO result is written through a pointer.
QV_CURL_ENTRY CURLcode curl_easy_getinfo(CURL* easy, CURLINFO info, ...) {
    va_list args;
    va_start(args, info);
    void* out = va_arg(args, void*);
    va_end(args);
    return QV_CURL_REAL(curl_easy_getinfo)(easy, info, out);
}

QV_CURL_ENTRY curl_slist* curl_slist_append(curl_slist* list, const char* text) {
    return QV_CURL_REAL(curl_slist_append)(list, text);
}
QV_CURL_ENTRY void curl_slist_free_all(curl_slist* list) { QV_CURL_REAL(curl_slist_free_all)(list); }

QV_CURL_ENTRY CURLM* curl_multi_init(void) { return QV_CURL_REAL(curl_multi_init)(); }
QV_CURL_ENTRY CURLMcode curl_multi_cleanup(CURLM* multi) { return QV_CURL_REAL(curl_multi_cleanup)(multi); }
QV_CURL_ENTRY CURLMcode curl_multi_add_handle(CURLM* multi, CURL* easy) {
    return QV_CURL_REAL(curl_multi_add_handle)(multi, easy);
}
QV_CURL_ENTRY CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* easy) {
    return QV_CURL_REAL(curl_multi_remove_handle)(multi, easy);
}
QV_CURL_ENTRY CURLMcode curl_multi_setopt(CURLM* multi, CURLMoption option, ...) {
    va_list args;
    va_start(args, option);
    const CURLMcode result = forwardOption(QV_CURL_REAL(curl_multi_setopt), multi, option, args);
    va_end(args);
    return result;
}
QV_CURL_ENTRY CURLMcode curl_multi_perform(CURLM* multi, int* running) {
    return QV_CURL_REAL(curl_multi_perform)(multi, running);
}
QV_CURL_ENTRY CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd extra[], unsigned int count, int timeoutMs,
                                        int* ready) {
    return QV_CURL_REAL(curl_multi_poll)(multi, extra, count, timeoutMs, ready);
}
QV_CURL_ENTRY CURLMcode curl_multi_wakeup(CURLM* multi) { return QV_CURL_REAL(curl_multi_wakeup)(multi); }
QV_CURL_ENTRY CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
    return QV_CURL_REAL(curl_multi_info_read)(multi, left);
}
QV_CURL_ENTRY const char* curl_multi_strerror(CURLMcode code) { return QV_CURL_REAL(curl_multi_strerror)(code); }

}  // extern "C"
