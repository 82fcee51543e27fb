#pragma once

#include "core/security/EvpDigest.h"

namespace Vantle
{
namespace Security
{

// Incremental SHA-256 (FIPS 180-4): Begin, any number of HashData, End.
class SHA256
{
public:
    static constexpr unsigned int kDigestSize = 32;

    SHA256() = default;
    SHA256(const SHA256&) = delete;
    SHA256& operator=(const SHA256&) = delete;

    // Starts a new digest; a digest still in progress is discarded.
    void Begin();
    void HashData(unsigned char const* data, unsigned int length);
    // Writes the 32-byte digest and ends it; does nothing without a Begin.
    void End(unsigned char* digest);

private:
    EvpDigest m_digest;
};

} // namespace Security
} // namespace Vantle
