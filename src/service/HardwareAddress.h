#pragma once
// The device's hardware (MAC) address for the device record.

#include <string>

// The address of the interface named "en0", else of the first interface (by name) with a
// non-zero address, as twelve upper-case hexadecimal digits; "" when there is none or the
// interfaces cannot be read.
std::string FirstHardwareAddress();
