#pragma once

// What the browsing screens give the app, registered once before the first screen by the
// composition root (app/AppRegistration): the home, channel and discovery tabs and the cells of
// the room and host grids. resetAll() takes out what registerAll() put in, but for the
// registries themselves. Main thread only.
namespace browse {

class BrowseRegistration {
public:
    BrowseRegistration() = delete;

    static void registerAll();
    static void resetAll();
};

}  // namespace browse
