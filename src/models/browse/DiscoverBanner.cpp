/*
 * Maps a discovery banner's image, video and redirect addresses to their JSON keys, one member per
 * key.
 */
#include "models/browse/DiscoverBanner.h"

namespace browse {

void DiscoverBanner::describe(foundation::ModelMapper::Fields<DiscoverBanner>& f) {
    f.field("bannerImageUrl", &DiscoverBanner::bannerImageUrl);
    f.field("bannerVideoUrl", &DiscoverBanner::bannerVideoUrl);
    f.field("redirectUrl", &DiscoverBanner::redirectUrl);
}

}  // namespace browse
