#pragma once

#include <string_view>

namespace foundation {

// Facts about the device the app runs on, from the settings.
class Device {
public:
    // The setting "device.systemVersion" (e.g. "9.0", "8.1.2") read as a number.
    static double systemVersion();

    // A version text read as a number (Text::doubleValue): its leading decimal number after any
    // white space, so "8.1.2" reads 8.1 and "10" reads 10; 0 when the text does not start with one.
    static double versionNumber(std::string_view text);
};

}  // namespace foundation
