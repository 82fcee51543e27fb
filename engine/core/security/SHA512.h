#pragma once

namespace Vantle
{
namespace Security
{

// One-shot SHA-512 (FIPS 180-4).
class SHA512
{
public:
    static constexpr unsigned int kDigestSize = 64;

    static void GetHash(void const* data, unsigned int length, unsigned char (&digest)[kDigestSize]);
};

} // namespace Security
} // namespace Vantle
