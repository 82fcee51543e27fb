#pragma once

#include "core/base/Types.h"

#include <string>

namespace Vantle
{

// Fresh random device ids ("hdid-" and forty hexadecimal digits).
class DeviceId
{
public:
    static constexpr unsigned int kDigestSize = 20;

    // A new id from the system's secure random source and the clock.
    static std::string GenerateDeviceId();
    // "hdid-" followed by the 20 bytes as lowercase hexadecimal digits.
    static std::string FormatDeviceId(u8 const digest[kDigestSize]);
};

}  // namespace Vantle
