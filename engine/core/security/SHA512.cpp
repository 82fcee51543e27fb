#include "core/security/SHA512.h"

#include <openssl/evp.h>

namespace Vantle
{
namespace Security
{

void SHA512::GetHash(void const* data, unsigned int length, unsigned char (&digest)[kDigestSize])
{
    // EVP_Digest wants a valid pointer even for empty input.
    static const unsigned char kEmpty = 0;
    EVP_Digest(length == 0 ? &kEmpty : data, length, digest, nullptr, EVP_sha512(), nullptr);
}

} // namespace Security
} // namespace Vantle
