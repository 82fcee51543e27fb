/*
 * Computes a SHA-1 digest through OpenSSL's EVP interface: Begin, then HashData for each piece in
 * order, then End; a null m_context means no hash is running.
 */
#include "core/SHA1.h"

#include <openssl/evp.h>

namespace Vantle
{
namespace Security
{

SHA1::SHA1()
    : m_context(nullptr)
{
}

SHA1::~SHA1()
{
    EVP_MD_CTX_free(m_context);
}

void SHA1::Begin()
{
    // Drops a hash that was begun but never ended, so Begin can restart without leaking.
    EVP_MD_CTX_free(m_context);
    m_context = EVP_MD_CTX_new();
    if (m_context != nullptr && EVP_DigestInit_ex(m_context, EVP_sha1(), nullptr) != 1)
    {
        EVP_MD_CTX_free(m_context);
        m_context = nullptr;
    }
}

void SHA1::HashData(void const* data, unsigned int length)
{
    if (m_context == nullptr || length == 0)
        return;
    EVP_DigestUpdate(m_context, data, length);
}

void SHA1::End(unsigned char* digest)
{
    if (m_context == nullptr)
        return;
    EVP_DigestFinal_ex(m_context, digest, nullptr);
    EVP_MD_CTX_free(m_context);
    m_context = nullptr;
}

} // namespace Security
} // namespace Vantle
