#include "foundation/Regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <map>
#include <mutex>

namespace foundation {

struct Regex::Compiled {
    // Anchoring is compiled in rather than asked for at match time, where the JIT would not
    // take it.
    pcre2_code* whole = nullptr;  // anchored at both ends
    pcre2_code* part = nullptr;   // anywhere in the text
    ~Compiled() {
        pcre2_code_free(whole);
        pcre2_code_free(part);
    }
};

namespace {

// Backtracking steps one match may take before it gives up (PCRE2's own default is ten
// times this; a validator never needs more).
constexpr uint32_t kMatchLimit = 1'000'000;

pcre2_code* compileOne(std::string_view pattern, uint32_t anchoring) {
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    // UTF without UCP: \d, \w, \s and POSIX classes stay ASCII. ALT_BSUX reads "\uhhhh" as a
    // code point, as the validators' patterns are written.
    pcre2_code* code = pcre2_compile(
        reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
        anchoring | PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_ALT_BSUX | PCRE2_DOLLAR_ENDONLY,
        &error, &errorOffset, nullptr);
    // Without a JIT (or when it refuses the pattern) the interpreter runs instead.
    if (code) pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    return code;
}

std::shared_ptr<const Regex::Compiled> compile(std::string_view pattern) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const Regex::Compiled>, std::less<>> cache;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto it = cache.find(pattern);
        if (it != cache.end()) return it->second;
    }
    auto compiled = std::make_shared<Regex::Compiled>();
    compiled->part = compileOne(pattern, 0);
    if (compiled->part) compiled->whole = compileOne(pattern, PCRE2_ANCHORED | PCRE2_ENDANCHORED);
    std::lock_guard<std::mutex> lock(mutex);
    if (cache.size() >= 512) cache.clear();  // patterns are literals; this never grows in practice
    cache.emplace(std::string(pattern), compiled);
    return compiled;
}

bool matches(const pcre2_code* code, std::string_view text) {
    if (!code) return false;
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
    pcre2_match_context* context = pcre2_match_context_create(nullptr);
    if (!data || !context) {
        pcre2_match_data_free(data);
        pcre2_match_context_free(context);
        return false;
    }
    pcre2_set_match_limit(context, kMatchLimit);
    const auto subject = reinterpret_cast<PCRE2_SPTR>(text.data());
    int rc = pcre2_match(code, subject, text.size(), 0, 0, data, context);
    if (rc == PCRE2_ERROR_JIT_STACKLIMIT) {
        // The JIT's stack is small and fixed; the interpreter keeps its state on the heap.
        rc = pcre2_match(code, subject, text.size(), 0, PCRE2_NO_JIT, data, context);
    }
    pcre2_match_data_free(data);
    pcre2_match_context_free(context);
    return rc >= 0;
}

}  // namespace

Regex::Regex(std::string_view pattern) : compiled_(compile(pattern)) {}
Regex::~Regex() = default;
Regex::Regex(const Regex&) = default;
Regex& Regex::operator=(const Regex&) = default;

bool Regex::isValid() const {
    return compiled_->whole != nullptr && compiled_->part != nullptr;
}

bool Regex::fullMatch(std::string_view text) const {
    return matches(compiled_->whole, text);
}

bool Regex::search(std::string_view text) const {
    return matches(compiled_->part, text);
}

bool Regex::fullMatch(std::string_view pattern, std::string_view text) {
    return Regex(pattern).fullMatch(text);
}

bool Regex::search(std::string_view pattern, std::string_view text) {
    return Regex(pattern).search(text);
}

}  // namespace foundation
