/*
 * Computes a SHA-256 digest in pieces through OpenSSL's EVP interface, holding a context from
 * Begin until End or destruction.
 */
#include "core/SHA256.h"

#include <openssl/evp.h>

namespace Vantle
{
namespace Security
{

SHA256::SHA256()
    : m_context(nullptr)
{
}

SHA256::~SHA256()
{
    EVP_MD_CTX_free(m_context);
}

void SHA256::Begin()
{
    EVP_MD_CTX_free(m_context);
    m_context = EVP_MD_CTX_new();
    if (m_context != nullptr && EVP_DigestInit_ex(m_context, EVP_sha256(), nullptr) != 1)
    {
        // After a failed start the null context turns later HashData and End calls into no-ops.
        EVP_MD_CTX_free(m_context);
        m_context = nullptr;
    }
}

void SHA256::HashData(unsigned char const* data, unsigned int length)
{
    if (m_context == nullptr || length == 0)
        return;
    EVP_DigestUpdate(m_context, data, length);
}

void SHA256::End(unsigned char* digest)
{
    // Without a running hash the buffer stays unwritten; otherwise it needs room for 32 bytes.
    if (m_context == nullptr)
        return;
    EVP_DigestFinal_ex(m_context, digest, nullptr);
    EVP_MD_CTX_free(m_context);
    m_context = nullptr;
}

} // namespace Security
} // namespace Vantle
