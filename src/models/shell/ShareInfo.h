#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace shell {

// The content of a share: the post's text, its image, the link and the title.
struct ShareInfo {
    std::optional<std::string> msg;
    std::optional<std::string> content;
    std::optional<std::string> img;
    std::optional<std::string> url;
    std::optional<std::string> title;

    static void describe(foundation::ModelMapper::Fields<ShareInfo>& f) {
        f.field("msg", &ShareInfo::msg);
        f.field("content", &ShareInfo::content);
        f.field("img", &ShareInfo::img);
        f.field("url", &ShareInfo::url);
        f.field("title", &ShareInfo::title);
    }
};

}  // namespace shell
