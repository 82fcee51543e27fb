#pragma once

#include "core/base/Types.h"

#include <vector>

typedef struct evp_pkey_st EVP_PKEY;

namespace Vantle
{

/// The public key that signs the remote configuration, taken from the built-in key settings and
/// rebuilt whenever those settings change. A signature is a PKCS#1 v1.5 signature over the SHA-512
/// digest of the signed bytes; its padding and digest identifier are checked, not only the digest
/// bytes. Main thread only.
class RemoteConfigSignatureKey
{
public:
    /// The only signature length accepted: a 1024-bit key signs in 128 bytes.
    static constexpr u32 kSignatureSize = 128;

    RemoteConfigSignatureKey();
    ~RemoteConfigSignatureKey();
    RemoteConfigSignatureKey(const RemoteConfigSignatureKey&) = delete;
    RemoteConfigSignatureKey& operator=(const RemoteConfigSignatureKey&) = delete;

    /// True when the signature of signatureLength bytes signs the data with this key. False for
    /// empty data, a signature of any length other than kSignatureSize, or a key that cannot be
    /// built from the settings.
    bool Verify(const u8* data, u32 dataLength, const u8* signature, u32 signatureLength);

private:
    /// Builds the key again when the modulus or exponent setting changed; false without a key.
    bool Refresh();

    EVP_PKEY* m_key;
    std::vector<u8> m_modulus;
    std::vector<u8> m_exponent;
};

} // namespace Vantle
