/*
 * Checks that a device id is "hdid-" followed by two lower-case hex digits for each of 20 digest
 * bytes, in order, and that two generated ids differ.
 */
#include "core/device/DeviceId.h"

#include <gtest/gtest.h>

#include <string>

namespace DeviceIdTestLocal
{
using Vantle::DeviceId;

bool IsLowerHex(std::string const& text)
{
    // Empty text passes too, so the caller checks the length first.
    return text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(DeviceId, TwentyZeroBytesGiveFortyZeros)
{
    u8 const zeros[DeviceId::kDigestSize] = {};
    EXPECT_EQ(DeviceId::FormatDeviceId(zeros), "hdid-" + std::string(40, '0'));
}

TEST(DeviceId, FormatsKnownBytes)
{
    // Bytes below 0x10 must keep their leading zero, as 0x0a gives "0a", and bytes from 0x80 up
    // must still give two digits.
    u8 const digest[DeviceId::kDigestSize] = {0x00, 0x01, 0x0a, 0x10, 0x7f, 0x80, 0xab, 0xcd, 0xef, 0xff,
                                              0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0, 0x0f, 0xa0};
    EXPECT_EQ(DeviceId::FormatDeviceId(digest), "hdid-00010a107f80abcdefff123456789abcdef00fa0");
}

TEST(DeviceId, GeneratedIdsAreWellFormedAndDistinct)
{
    std::string const first = DeviceId::GenerateDeviceId();
    std::string const second = DeviceId::GenerateDeviceId();
    for (std::string const& id : {first, second})
    {
        ASSERT_EQ(id.size(), 45u);
        EXPECT_EQ(id.substr(0, 5), "hdid-");
        EXPECT_TRUE(IsLowerHex(id.substr(5))) << id;
    }
    EXPECT_NE(first, second);
}
}  // namespace DeviceIdTestLocal
