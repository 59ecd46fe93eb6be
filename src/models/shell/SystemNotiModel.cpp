/*
 * Turns a notice's type text into a zero-based index into the notice name table and maps the
 * notice's two keys.
 */
#include "models/shell/SystemNotiModel.h"

namespace shell {

namespace {
constexpr std::size_t kNoticeTypeCount = 10;
}

std::optional<std::size_t> SystemNotiModel::noticeIndex() const {
    // Texts longer than two characters are refused before parsing, so the sum stays small and
    // "010" is refused.
    if (!mType || mType->empty() || mType->size() > 2) return std::nullopt;
    std::size_t value = 0;
    for (char c : *mType) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    // For example "7" gives 6, while "0" and "11" fall outside 1 to 10.
    if (value < 1 || value > kNoticeTypeCount) return std::nullopt;
    return value - 1;
}

void SystemNotiModel::describe(foundation::ModelMapper::Fields<SystemNotiModel>& f) {
    f.field("mType", &SystemNotiModel::mType);
    f.field("content", &SystemNotiModel::content);
}

}  // namespace shell
