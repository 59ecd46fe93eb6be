// The settings file ("key = value" lines, read by the file layer of the settings). Every key
// read is one non-empty, trimmed word of its line that starts no comment and holds no '='; and
// the values written back as `key = "value"` lines read as the same values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "foundation/Settings.h"

namespace {

bool trimmed(const std::string& text) {
    constexpr std::string_view kBlanks = " \t\r\n\f\v";
    return !text.empty() && kBlanks.find(text.front()) == std::string_view::npos &&
           kBlanks.find(text.back()) == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto values = foundation::Settings::parseFile(text);
    std::string written;
    for (const auto& [key, value] : values) {
        QV_FUZZ_CHECK(trimmed(key));
        QV_FUZZ_CHECK(key.front() != '#');
        QV_FUZZ_CHECK(key.find_first_of("=\n") == std::string::npos);
        QV_FUZZ_CHECK(value.find('\n') == std::string::npos);
        written += key + " = \"" + value + "\"\n";
    }
    QV_FUZZ_CHECK(foundation::Settings::parseFile(written) == values);
    return 0;
}
