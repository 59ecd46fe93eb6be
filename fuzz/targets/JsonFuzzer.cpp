// The app's JSON reader against nlohmann's own parser: every text the app reads, nlohmann reads
// to the same value with the same kinds of values throughout, and every text the app refuses,
// nlohmann refuses too or nests deeper than the app allows (counted over the whole text).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>
#include <vector>

#include "FuzzCheck.h"
#include "foundation/Json.h"

namespace {

using nlohmann::json;

// The kinds agree at every level; an unsigned and a signed zero count as one ("-0").
bool sameKinds(const json& a, const json& b) {
    if (a.type() != b.type()) {
        return a.is_number_integer() && b.is_number_integer() && a == 0 && b == 0;
    }
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!sameKinds(a[i], b[i])) return false;
        }
    } else if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!sameKinds(it.value(), b.at(it.key()))) return false;
        }
    }
    return true;
}

// Depth of the deepest array or object, walked without recursion.
int depthOf(const json& root) {
    int deepest = 0;
    std::vector<std::pair<const json*, int>> stack{{&root, 0}};
    while (!stack.empty()) {
        auto [value, depth] = stack.back();
        stack.pop_back();
        if (!value->is_structured()) continue;
        deepest = std::max(deepest, depth + 1);
        for (const json& child : *value) stack.push_back({&child, depth + 1});
    }
    return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    json read;
    const bool ok = foundation::parseJson(text, read);
    const json reference = json::parse(text.begin(), text.end(), nullptr, false, false);
    if (ok) {
        QV_FUZZ_CHECK(!reference.is_discarded());
        QV_FUZZ_CHECK(read == reference);
        QV_FUZZ_CHECK(sameKinds(read, reference));
    } else {
        QV_FUZZ_CHECK(read.is_null());
        // nlohmann stops reading at a NUL byte, while the depth limit counts the whole text.
        QV_FUZZ_CHECK(reference.is_discarded() || depthOf(reference) > foundation::kMaxJsonDepth ||
                      text.find('\0') != std::string_view::npos);
    }
    return 0;
}
