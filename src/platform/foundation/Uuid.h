#pragma once

#include <string>
#include <string_view>

namespace foundation {

class Random;

// Random (version 4) UUIDs as upper-case text, "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
class Uuid {
public:
    // 122 bits from the secure random source.
    static std::string v4();
    // From a seedable generator, for tests that need repeatable ids.
    static std::string v4(Random& random);
    // 8-4-4-4-12 hex digits of either case (any version).
    static bool isValid(std::string_view text);
};

}  // namespace foundation
