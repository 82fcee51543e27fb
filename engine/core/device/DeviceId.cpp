/*
 * Makes a device id by hashing random bytes, a clock reading and more random bytes with SHA-1 and
 * writing the digest as text. GenerateDeviceId gathers the inputs and feeds them in between Begin
 * and End; FormatDeviceId turns the digest into a string of 5 + 40 = 45 characters. Nothing is
 * stored, so a caller that needs the same id again must keep it.
 */
#include "core/device/DeviceId.h"

#include "core/security/SHA1.h"

#include <sys/random.h>

#include <cstddef>
#include <ctime>

namespace
{
namespace DeviceIdLocal
{
const char kPrefix[] = "hdid-";
const char kHexDigits[] = "0123456789abcdef";
const size_t kRandomSeedSize = 512;
// Hashed after the clock reading; further random bytes.
const size_t kTrailingBlockSize = 64;
const long kNanosecondsPerSecond = 1000000000L;

// Fills the whole block, retrying interrupted and partial reads until the
// source has answered for every byte.
void FillRandom(u8* block, size_t size)
{
    size_t filled = 0;
    while (filled < size)
    {
        // Signed, so that the -1 of an interrupted call is not added to the count as a huge
        // number.
        ssize_t const got = getrandom(block + filled, size - filled, 0);
        if (got > 0)
            filled += static_cast<size_t>(got);
    }
}

// Nanoseconds on a clock that is not the time of day: 5 s and 20 ns give 5000000020.
u64 ClockReading()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<u64>(now.tv_sec) * kNanosecondsPerSecond + static_cast<u64>(now.tv_nsec);
}
}  // namespace DeviceIdLocal
}  // namespace

namespace Vantle
{

std::string DeviceId::GenerateDeviceId()
{
    u8 seed[DeviceIdLocal::kRandomSeedSize];
    DeviceIdLocal::FillRandom(seed, sizeof(seed));
    u64 const clock = DeviceIdLocal::ClockReading();
    u8 trailing[DeviceIdLocal::kTrailingBlockSize];
    DeviceIdLocal::FillRandom(trailing, sizeof(trailing));

    Security::SHA1 sha;
    sha.Begin();
    sha.HashData(seed, sizeof(seed));
    sha.HashData(&clock, sizeof(clock));
    sha.HashData(trailing, sizeof(trailing));
    u8 digest[kDigestSize];
    sha.End(digest);
    return FormatDeviceId(digest);
}

std::string DeviceId::FormatDeviceId(u8 const digest[kDigestSize])
{
    std::string text(DeviceIdLocal::kPrefix);
    text.reserve(text.size() + 2 * kDigestSize);
    for (unsigned int i = 0; i < kDigestSize; ++i)
    {
        // The high half comes first, so 0xA7 becomes "a7".
        text += DeviceIdLocal::kHexDigits[digest[i] >> 4];
        text += DeviceIdLocal::kHexDigits[digest[i] & 0x0F];
    }
    return text;
}

}  // namespace Vantle
