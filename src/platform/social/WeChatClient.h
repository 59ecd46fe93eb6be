#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/Url.h"

namespace social {

struct SocialKeys;

// The WeChat client's own part of the kit: it knows the app by its WeChat app id, which is also
// the scheme of the URLs WeChat opens to hand control back. The kit registers the app at set-up.
//
// A stand-in: there is no WeChat app to hand anything back, so a return URL carries nothing the
// app acts on; handling one only claims it. A return URL is outside input that any app may
// open, so nothing in it ever completes a sign-in or a post.
class WeChatClient {
public:
    // Takes the WeChat app id from the keys; a second call replaces it.
    void registerApp(const SocialKeys& keys);
    bool isRegistered() const { return scheme_.has_value(); }

    // True only for a URL whose scheme is the registered app id (any case); false before
    // registration, for other schemes and for text that is not a URL.
    bool handleOpenURL(const foundation::Url& url) const;
    bool handleOpenURL(std::string_view url) const;

private:
    std::optional<std::string> scheme_;
};

}  // namespace social
