/*
 * Saves a PNG of a view tree into the folder QV_SCREENSHOT_DIR names, creating that folder first,
 * and returns the file's path, or an empty string when nothing was written.
 */
#include "support/Screenshot.h"

#include <cstdlib>
#include <filesystem>

#include "ui/Renderer.h"

namespace qvtest {

std::string saveScreenshot(ViewRef<ui::View> root, std::string_view name, double scale) {
    if (!root) return {};
    const char* dir = std::getenv("QV_SCREENSHOT_DIR");
    if (!dir || !*dir) return {};
    std::error_code ec;
    // A failed folder creation is not reported here; the result then rests on whether the
    // renderer's save succeeds.
    std::filesystem::create_directories(dir, ec);
    const std::string path = std::string(dir) + "/" + std::string(name) + ".png";
    ui::Renderer::Options options;
    options.scale = scale;
    return ui::Renderer::saveScreenshot(*root, path, options) ? path : std::string();
}

}  // namespace qvtest
