#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace automation {

// How an answer repeats a part of the line it answers (a text, a view's id, a file name): a
// bounded excerpt that is safe to print. A line may be a megabyte long or hold bytes that are no
// UTF-8; the answer stays one short line of valid UTF-8 whatever came in.
//
// Characters are kept as they are, except: a quote and a backslash are escaped (\" \\), a line
// break, a carriage return and a tab are written \n \r \t, every other control character and
// every byte that is not part of valid UTF-8 is written \xNN. Past kMaxCharacters characters of
// the input the excerpt stops, and "..." follows the closing quote.
class AnswerText {
public:
    static constexpr std::size_t kMaxCharacters = 80;

    // "text" as described above (in double quotes).
    static std::string quoted(std::string_view text);
    // #id, the id escaped and bounded the same way (no quotes).
    static std::string id(std::string_view id);
    // The escaped, bounded text alone; `cut` tells whether it was shortened.
    static std::string excerpt(std::string_view text, bool& cut);
};

}  // namespace automation
