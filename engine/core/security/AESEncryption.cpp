/*
 * Decrypts byte runs with a stored AES-128 key and vector, which Init supplies before the first
 * decryption. Both public decrypt methods go through one private routine that pads a copy of the
 * input, keys a fresh context and decrypts the copy in place; they differ in how much of the
 * result they hand over. The subclass supplies the mode number and the cipher routines.
 */
#include "core/security/AESEncryption.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace Vantle
{

namespace
{
namespace AESEncryptionLocal
{
const int kCBCMode = 1;
// Largest run handed to a routine at once: whole blocks within the routines' int length.
const size_t kMaxRunBytes = (static_cast<size_t>(INT_MAX) / AESLib::kAesBlockSize) * AESLib::kAesBlockSize;
} // namespace AESEncryptionLocal
} // namespace

AESEncryption::AESEncryption()
{
    std::memset(m_key, 0, sizeof(m_key));
    std::memset(m_initialisationVector, 0, sizeof(m_initialisationVector));
}

AESEncryption::~AESEncryption()
{
    // The key is a secret: do not leave it in freed memory.
    OPENSSL_cleanse(m_key, sizeof(m_key));
    OPENSSL_cleanse(m_initialisationVector, sizeof(m_initialisationVector));
}

// A null argument leaves the stored value as it was, so key and vector can be replaced separately.
// A non-null one must point to 16 readable bytes; no terminator is looked for.
void AESEncryption::Init(char const* key, char const* initialisationVector)
{
    if (key != nullptr)
        std::memcpy(m_key, key, kKeySize);
    if (initialisationVector != nullptr)
        std::memcpy(m_initialisationVector, initialisationVector, kInitialisationVectorSize);
}

void AESEncryption::DecryptBytes(unsigned char const* input, unsigned int length, unsigned char* output) const
{
    if (length == 0)
        return;
    const std::string plainText = DecryptPadded(input, length);
    // The padded text is never shorter than the input, so this stays in bounds: 20 bytes decrypt
    // to 32, of which 20 are copied.
    std::memcpy(output, plainText.data(), length);
}

void AESEncryption::DecryptToString(unsigned char const* input, unsigned int length, std::string& output) const
{
    output = DecryptPadded(input, length);
}

std::string AESEncryption::DecryptPadded(unsigned char const* input, unsigned int length) const
{
    using namespace AESEncryptionLocal;
    AESLib::_AesCtx_ context;
    unsigned char key[kKeySize];
    unsigned char initialisationVector[kInitialisationVectorSize];
    // AesSetKey takes non-const pointers, so this const method passes it local copies.
    std::memcpy(key, m_key, kKeySize);
    std::memcpy(initialisationVector, m_initialisationVector, kInitialisationVectorSize);
    AESLib::AesSetKey(&context, GetMode(), key, initialisationVector);
    OPENSSL_cleanse(key, sizeof(key));

    const size_t blockSize = AESLib::kAesBlockSize;
    // Rounds up to whole blocks: 20 gives 35 / 16 * 16 = 32, while 32 stays 32.
    const size_t paddedLength = (static_cast<size_t>(length) + blockSize - 1) / blockSize * blockSize;
    std::string buffer(paddedLength, '\0');
    if (length != 0)
        std::memcpy(buffer.data(), input, length);

    // The context carries the chaining value, so runs continue one CBC stream.
    const CipherFunction decrypt = GetDecryptFunction();
    for (size_t done = 0; done < paddedLength;)
    {
        const size_t run = std::min(kMaxRunBytes, paddedLength - done);
        // Each run is a multiple of 16, so the routine leaves no tail behind, and it fits an int.
        decrypt(&context, buffer.data() + done, buffer.data() + done, static_cast<int>(run));
        done += run;
    }
    return buffer;
}

int AESEncryptionCBC::GetMode() const
{
    return AESEncryptionLocal::kCBCMode;
}

AESEncryption::CipherFunction AESEncryptionCBC::GetEncryptFunction() const
{
    return &AESLib::AesEncryptCBC;
}

AESEncryption::CipherFunction AESEncryptionCBC::GetDecryptFunction() const
{
    return &AESLib::AesDecryptCBC;
}

} // namespace Vantle
