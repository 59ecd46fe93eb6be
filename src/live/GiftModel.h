#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace shell {
struct SystemContent;
}

namespace live {

// What one gift banner shows: who sent which gift, and how many notices of that sender and
// gift were counted under the banner's key. Shared by the overlay's dictionary and the banner
// that shows it. Main thread only.
struct GiftModel {
    std::string headImage;  // sender's avatar address
    std::string giftImage;  // gift picture address
    std::string name;       // sender's name
    std::string giftName;
    // Notices counted under the key; a banner is only queued while this is not 0.
    std::int64_t giftCount = 0;

    // A model for the first notice of a key (count 1); absent fields give empty texts.
    static std::shared_ptr<GiftModel> fromNotice(const shell::SystemContent& content);
};

}  // namespace live
