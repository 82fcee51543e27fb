/*
 * Verifies RSA signatures with a public key that OpenSSL builds from the built-in settings. Verify
 * first calls Refresh, which rebuilds the key when the setting bytes differ from those it was made
 * from, then hashes the data and has OpenSSL check the signature against the digest. The class
 * owns its one key handle and Refresh frees it on a change, so the handle must not be kept
 * elsewhere.
 */
#include "services/remoteconfig/RemoteConfigSignatureKey.h"

#include "core/security/BuiltInKeys.h"
#include "core/security/SHA512.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

namespace
{
namespace RemoteConfigSignatureKeyLocal
{
using Vantle::Security::BuiltInKeys;

/// A public RSA key from big-endian modulus and exponent bytes; null when they make none.
EVP_PKEY* BuildKey(const std::vector<u8>& modulus, const std::vector<u8>& exponent)
{
    // BN_bin2bn reads zero bytes as the number 0, so an empty setting has to be refused here.
    if (modulus.empty() || exponent.empty())
        return nullptr;
    BIGNUM* n = BN_bin2bn(modulus.data(), static_cast<int>(modulus.size()), nullptr);
    BIGNUM* e = BN_bin2bn(exponent.data(), static_cast<int>(exponent.size()), nullptr);
    OSSL_PARAM_BLD* builder = OSSL_PARAM_BLD_new();
    OSSL_PARAM* params = nullptr;
    EVP_PKEY* key = nullptr;
    if (n != nullptr && e != nullptr && builder != nullptr && OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_RSA_N, n) == 1 &&
        OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_RSA_E, e) == 1)
    {
        // The builder holds only pointers to n and e until this call copies their values, so
        // neither may be freed earlier.
        params = OSSL_PARAM_BLD_to_param(builder);
    }
    EVP_PKEY_CTX* context = params != nullptr ? EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr) : nullptr;
    if (context != nullptr && EVP_PKEY_fromdata_init(context) == 1)
    {
        if (EVP_PKEY_fromdata(context, &key, EVP_PKEY_PUBLIC_KEY, params) != 1)
            key = nullptr;
    }
    // Every handle is either made or null, and these functions accept null, so success and failure
    // share one cleanup.
    EVP_PKEY_CTX_free(context);
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(builder);
    BN_free(e);
    BN_free(n);
    return key;
}
} // namespace RemoteConfigSignatureKeyLocal
} // namespace

namespace Vantle
{

RemoteConfigSignatureKey::RemoteConfigSignatureKey() : m_key(nullptr), m_modulus(), m_exponent() {}

RemoteConfigSignatureKey::~RemoteConfigSignatureKey()
{
    EVP_PKEY_free(m_key);
}

bool RemoteConfigSignatureKey::Refresh()
{
    using Security::BuiltInKeys;
    std::vector<u8> modulus = BuiltInKeys::Get(BuiltInKeys::BUILTINKEY_REMOTE_CONFIG_RSA_MODULUS);
    std::vector<u8> exponent = BuiltInKeys::Get(BuiltInKeys::BUILTINKEY_REMOTE_CONFIG_RSA_EXPONENT);
    // A missing key is never taken as current, so after a failed build the next call tries again
    // even with unchanged settings.
    if (m_key != nullptr && modulus == m_modulus && exponent == m_exponent)
        return true;
    EVP_PKEY_free(m_key);
    m_key = RemoteConfigSignatureKeyLocal::BuildKey(modulus, exponent);
    m_modulus.swap(modulus);
    m_exponent.swap(exponent);
    return m_key != nullptr;
}

bool RemoteConfigSignatureKey::Verify(const u8* data, u32 dataLength, const u8* signature, u32 signatureLength)
{
    if (data == nullptr || dataLength == 0 || signature == nullptr || signatureLength != kSignatureSize)
        return false;
    if (!Refresh())
        return false;
    unsigned char digest[Security::SHA512::kDigestSize];
    Security::SHA512::GetHash(data, dataLength, digest);
    // EVP_PKEY_verify gives 0 for a mismatch and a negative value for an error, so each step is
    // compared with 1; a plain truth test would take an error as success.
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(m_key, nullptr);
    // The verify step decodes the padding and compares the whole DigestInfo: block type,
    // padding bytes, the SHA-512 identifier and the digest.
    const bool verified = context != nullptr && EVP_PKEY_verify_init(context) == 1 &&
                          EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING) == 1 &&
                          EVP_PKEY_CTX_set_signature_md(context, EVP_sha512()) == 1 &&
                          EVP_PKEY_verify(context, signature, signatureLength, digest, sizeof(digest)) == 1;
    EVP_PKEY_CTX_free(context);
    return verified;
}

} // namespace Vantle
