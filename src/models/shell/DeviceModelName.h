#pragma once

// DeviceModelName: the device's model name as a registration reports it, from the machine
// identifier of the setting "device.machine" looked up in a table of known models (first match
// from the top); an identifier the table does not know is returned as it is.

#include <string>
#include <string_view>

namespace shell {

class DeviceModelName {
public:
    DeviceModelName() = delete;

    // The name for the setting "device.machine".
    static std::string current();
    // The name for `machine`.
    static std::string forMachine(std::string_view machine);
};

}  // namespace shell
