/*
 * Wraps an OpenSSL digest context whose presence marks a digest in progress: Begin creates it,
 * HashData feeds it, and End writes the result and frees it.
 */
#include "core/security/EvpDigest.h"

#include <openssl/evp.h>

namespace Vantle
{
namespace Security
{

EvpDigest::EvpDigest()
    : m_context(nullptr)
{
}

EvpDigest::~EvpDigest()
{
    EVP_MD_CTX_free(m_context);
}

void EvpDigest::Begin(evp_md_st const* algorithm)
{
    EVP_MD_CTX_free(m_context);
    m_context = EVP_MD_CTX_new();
    // A failed start leaves m_context null, the same state as before Begin, so HashData and End
    // then do nothing.
    if (m_context != nullptr && EVP_DigestInit_ex(m_context, algorithm, nullptr) != 1)
    {
        EVP_MD_CTX_free(m_context);
        m_context = nullptr;
    }
}

void EvpDigest::HashData(void const* data, unsigned int length)
{
    if (m_context == nullptr || length == 0)
        return;
    EVP_DigestUpdate(m_context, data, length);
}

void EvpDigest::End(unsigned char* digest)
{
    if (m_context == nullptr)
        return;
    EVP_DigestFinal_ex(m_context, digest, nullptr);
    EVP_MD_CTX_free(m_context);
    m_context = nullptr;
}

} // namespace Security
} // namespace Vantle
