/*
 * Turns a machine identifier into a model name by a linear scan of a fixed table, and current
 * reads that identifier from the shared settings. Each row holds up to four identifiers and the
 * name they share. forMachine walks the rows from top to bottom and returns the first name whose
 * row lists the identifier. If no row lists it, forMachine returns the identifier itself.
 */
#include "models/shell/DeviceModelName.h"

#include <array>

#include "foundation/Settings.h"

namespace shell {

namespace {

// One table row: up to four identifiers that share a display name.
struct DeviceModel {
    std::array<std::string_view, 4> machines;  // unused places stay empty
    std::string_view name;
};

// Searched from the top; the first row that lists the identifier names it.
const std::array<DeviceModel, 28> kDeviceModels = {{
    {{"iPhone1,1"}, "iPhone 2G"},
    {{"iPhone1,2"}, "iPhone 3G"},
    {{"iPhone2,1"}, "iPhone 3GS"},
    {{"iPhone3,1", "iPhone3,2", "iPhone3,3"}, "iPhone 4"},
    {{"iPhone4,1"}, "iPhone 4S"},
    {{"iPhone5,1", "iPhone5,2"}, "iPhone 5"},
    {{"iPhone5,3", "iPhone5,4"}, "iPhone 5c"},
    {{"iPhone6,1", "iPhone6,2"}, "iPhone 5s"},
    {{"iPhone7,1"}, "iPhone 6 Plus"},
    {{"iPhone7,2"}, "iPhone 6"},
    {{"iPhone8,1"}, "iPhone 6s"},
    {{"iPhone8,2"}, "iPhone 6s Plus"},
    {{"iPhone9,1"}, "iPhone 7 Plus"},
    {{"iPhone9,2"}, "iPhone 7"},
    {{"iPhone8,4"}, "iPhone SE"},
    {{"iPod1,1"}, "iPod Touch 1G"},
    {{"iPod2,1"}, "iPod Touch 2G"},
    {{"iPod3,1"}, "iPod Touch 3G"},
    {{"iPod4,1"}, "iPod Touch 4G"},
    {{"iPod5,1"}, "iPod Touch 5G"},
    {{"iPad1,1"}, "iPad 1G"},
    {{"iPad2,1", "iPad2,2", "iPad2,3", "iPad2,4"}, "iPad 2"},
    {{"iPad2,5", "iPad2,6", "iPad2,7"}, "iPad Mini 1G"},
    {{"iPad3,1", "iPad3,2", "iPad3,3"}, "iPad 3"},
    {{"iPad3,4", "iPad3,5", "iPad3,6"}, "iPad 4"},
    {{"iPad4,1", "iPad4,2", "iPad4,3"}, "iPad Air"},
    {{"iPad4,4", "iPad4,5", "iPad4,6"}, "iPad Mini 2G"},
    {{"i386", "x86_64"}, "iPhone Simulator"},
}};

}  // namespace

// Whatever the setting holds is passed on as it is, so an unknown identifier comes back as that
// same text.
std::string DeviceModelName::current() { return forMachine(foundation::Settings::shared().get("device.machine")); }

std::string DeviceModelName::forMachine(std::string_view machine) {
    for (const auto& model : kDeviceModels) {
        for (std::string_view known : model.machines) {
            // Empty slots are skipped, so an empty identifier never matches a row's unused places
            // and comes back empty. For example, "iPad2,6" matches the second place of the iPad
            // Mini 1G row.
            if (!known.empty() && known == machine) return std::string(model.name);
        }
    }
    // No row matched, so the identifier is returned as given; for example, "iPhone10,3" comes back
    // unchanged.
    return std::string(machine);
}

}  // namespace shell
