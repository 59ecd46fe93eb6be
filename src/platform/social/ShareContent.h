#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/Geometry.h"
#include "ui/Image.h"

namespace social {

// What a WeChat friend chat, WeChat Moments or QQ shows above a post: a title and a link.
struct LinkShareData {
    std::string title;
    std::string link;
};

// What Weibo shows: a text and an image.
struct WeiboShareData {
    std::string text;
    std::shared_ptr<ui::Image> image;
};

// The kit's share data, one part per target. Screens fill the part of the target they post to
// right before posting; the kit keeps whatever was set until it is set again.
struct ShareData {
    LinkShareData weChatSession;
    LinkShareData weChatTimeline;
    LinkShareData qq;
    WeiboShareData weibo;
};

// A resource attached to a post. Only web links are used: kind 4 with the link's URL. The kit
// never fetches it.
struct LinkResource {
    static constexpr int kWebLink = 4;

    int kind = kWebLink;
    std::string url;

    static LinkResource webLink(std::string url) { return {kWebLink, std::move(url)}; }
};

// A post as the kit recorded it (tests).
struct RecordedPost {
    std::string target;
    std::string text;
    std::optional<ui::Size> imageSize;      // none: posted without an image
    std::optional<LinkResource> resource;   // none: posted without a link resource
    ShareData shareData;                    // the kit's share data when the post was made
};

}  // namespace social
