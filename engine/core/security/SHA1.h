#pragma once

#include "core/security/EvpDigest.h"

namespace Vantle
{
namespace Security
{

// Incremental SHA-1 (FIPS 180-4): Begin, any number of HashData, End.
class SHA1
{
public:
    static constexpr unsigned int kDigestSize = 20;

    SHA1() = default;
    SHA1(const SHA1&) = delete;
    SHA1& operator=(const SHA1&) = delete;

    // Starts a new digest; a digest still in progress is discarded.
    void Begin();
    void HashData(void const* data, unsigned int length);
    // Writes the 20-byte digest and ends it; does nothing without a Begin.
    void End(unsigned char* digest);

private:
    EvpDigest m_digest;
};

} // namespace Security
} // namespace Vantle
