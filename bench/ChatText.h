#pragma once

// A room chat line's text as the room benchmarks send it: ASCII letters, CJK characters and now
// and then an emoji.

#include <random>
#include <string>

namespace qvbench {

// `units` UTF-16 units of chat, drawn from `random`.
inline std::string chatText(std::mt19937& random, int units) {
    static const char* const kCjk[] = {"你", "好", "主", "播", "今", "天", "真", "棒", "哈", "啊"};
    std::string text;
    int used = 0;
    while (used < units) {
        const auto pick = random() % 20;
        if (pick == 0 && units - used >= 2) {
            text += "\xF0\x9F\x98\x80";  // one emoji, a surrogate pair
            used += 2;
        } else if (pick < 10) {
            text += kCjk[random() % 10];
            ++used;
        } else {
            text += static_cast<char>('a' + random() % 26);
            ++used;
        }
    }
    return text;
}

}  // namespace qvbench
