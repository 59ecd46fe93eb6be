#include "browse/BrowseRegistration.h"

#include "browse/ChannelLiveViewController.h"
#include "browse/DiscoveryViewController.h"
#include "browse/LiveViewController.h"
#include "browse/SearchHostCollectionViewCell.h"
#include "browse/SearchRoomCollectionViewCell.h"
#include "shell/ScreenRegistry.h"

namespace browse {

void BrowseRegistration::registerAll() {
    using shell::ScreenRegistry;
    // The home tab, and the host cell of its search.
    ScreenRegistry::setFactory(ScreenRegistry::kLive, [] { return LiveViewController::make(); });
    SearchHostCollectionViewCell::registerLayout();
    // The channel tab, and the room cell of the room grids.
    ScreenRegistry::setFactory(ScreenRegistry::kChannelLive, [] { return ChannelLiveViewController::make(); });
    SearchRoomCollectionViewCell::registerLayout();
    // The discovery tab.
    ScreenRegistry::setFactory(ScreenRegistry::kDiscovery, [] { return DiscoveryViewController::make(); });
}

void BrowseRegistration::resetAll() {
    SearchHostCollectionViewCell::unregisterLayout();
    SearchRoomCollectionViewCell::unregisterLayout();
}

}  // namespace browse
