/*
 * Computes SHA-256 by handing OpenSSL's algorithm to an EvpDigest, which holds all the state
 * between the calls.
 */
#include "core/security/SHA256.h"

#include <openssl/evp.h>

namespace Vantle
{
namespace Security
{

void SHA256::Begin()
{
    m_digest.Begin(EVP_sha256());
}

void SHA256::HashData(unsigned char const* data, unsigned int length)
{
    m_digest.HashData(data, length);
}

void SHA256::End(unsigned char* digest)
{
    m_digest.End(digest);
}

} // namespace Security
} // namespace Vantle
