/*
 * Computes SHA-1 by handing OpenSSL's algorithm to an EvpDigest, which holds all the state between
 * the calls.
 */
#include "core/security/SHA1.h"

#include <openssl/evp.h>

namespace Vantle
{
namespace Security
{

void SHA1::Begin()
{
    m_digest.Begin(EVP_sha1());
}

void SHA1::HashData(void const* data, unsigned int length)
{
    m_digest.HashData(data, length);
}

void SHA1::End(unsigned char* digest)
{
    m_digest.End(digest);
}

} // namespace Security
} // namespace Vantle
