/*
 * Reads the system version setting from the shared settings and turns version text into a number
 * through Text::doubleValue.
 */
#include "foundation/Device.h"

#include "foundation/Settings.h"
#include "foundation/Text.h"

namespace foundation {

double Device::systemVersion() {
    return versionNumber(Settings::shared().get("device.systemVersion"));
}

double Device::versionNumber(std::string_view text) {
    return Text::doubleValue(text);
}

}  // namespace foundation
