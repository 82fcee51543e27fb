#include "core/security/AESLib.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstring>

namespace AESLib
{

namespace
{
namespace AESLibLocal
{
const int kDecryptionModeLimit = 2;
const int kEncrypt = 1;
const int kDecrypt = 0;
// Keeps the direction the context was keyed for when only the vector changes.
const int kKeepDirection = -1;

// Only whole blocks are processed: a trailing partial block would be read past its end.
int WholeBlockBytes(int length)
{
    return length <= 0 ? 0 : length / kAesBlockSize * kAesBlockSize;
}

// A context keyed for one direction; null when libcrypto cannot provide one.
CipherContextPtr NewKeyedContext(const unsigned char* key, int direction)
{
    CipherContextPtr context(EVP_CIPHER_CTX_new());
    if (!context)
        return nullptr;
    if (EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key, nullptr, direction) != 1)
        return nullptr;
    return context;
}

// CBC over `bytes` bytes of whole blocks, starting from the chaining value. The cipher keeps its
// key schedule; only the stream restarts, since the chaining value is ours to carry between calls.
void RunCBC(EVP_CIPHER_CTX* cipher, const unsigned char* chainingValue, const unsigned char* in, unsigned char* out,
            int bytes)
{
    if (EVP_CipherInit_ex(cipher, nullptr, nullptr, nullptr, chainingValue, kKeepDirection) != 1)
        return;
    // The callers pad themselves: no block may be held back or added.
    EVP_CIPHER_CTX_set_padding(cipher, 0);
    int written = 0;
    EVP_CipherUpdate(cipher, out, &written, in, bytes);
}

void Decrypt(_AesCtx_* context, const unsigned char* in, unsigned char* out, int length)
{
    const int bytes = WholeBlockBytes(length);
    if (bytes == 0 || !context->m_decryption)
        return;
    // The next chaining value is the last ciphertext block, which in-place decryption overwrites.
    unsigned char lastCipherBlock[kAesBlockSize];
    std::memcpy(lastCipherBlock, in + bytes - kAesBlockSize, kAesBlockSize);
    RunCBC(context->m_decryption.get(), context->m_chainingValue, in, out, bytes);
    std::memcpy(context->m_chainingValue, lastCipherBlock, kAesBlockSize);
}
} // namespace AESLibLocal
} // namespace

void CipherContextDeleter::operator()(evp_cipher_ctx_st* context) const
{
    EVP_CIPHER_CTX_free(context);
}

_AesCtx_::_AesCtx_() : m_blockSize(0)
{
    std::memset(m_chainingValue, 0, sizeof(m_chainingValue));
}

_AesCtx_::~_AesCtx_()
{
    OPENSSL_cleanse(m_chainingValue, sizeof(m_chainingValue));
}

void AesSetKey(_AesCtx_* context, int mode, void* key, void* initialisationVector)
{
    using namespace AESLibLocal;
    const unsigned char* keyBytes = static_cast<const unsigned char*>(key);
    context->m_encryption = NewKeyedContext(keyBytes, kEncrypt);
    context->m_decryption = mode <= kDecryptionModeLimit ? NewKeyedContext(keyBytes, kDecrypt) : nullptr;
    context->m_blockSize = kAesBlockSize;
    if (initialisationVector != nullptr)
        std::memcpy(context->m_chainingValue, initialisationVector, kAesBlockSize);
    else
        std::memset(context->m_chainingValue, 0, kAesBlockSize);
}

void AesEncryptCBC(_AesCtx_* context, void* input, void* output, int length)
{
    using namespace AESLibLocal;
    const int bytes = WholeBlockBytes(length);
    if (bytes == 0 || !context->m_encryption)
        return;
    unsigned char* out = static_cast<unsigned char*>(output);
    RunCBC(context->m_encryption.get(), context->m_chainingValue, static_cast<const unsigned char*>(input), out, bytes);
    std::memcpy(context->m_chainingValue, out + bytes - kAesBlockSize, kAesBlockSize);
}

void AesDecryptCBC(_AesCtx_* context, void* input, void* output, int length)
{
    if (input == output)
        AesDecryptCBC_InPlace(context, input, length);
    else
        AesDecryptCBC_Normal(context, input, output, length);
}

void AesDecryptCBC_InPlace(_AesCtx_* context, void* data, int length)
{
    unsigned char* bytes = static_cast<unsigned char*>(data);
    AESLibLocal::Decrypt(context, bytes, bytes, length);
}

void AesDecryptCBC_Normal(_AesCtx_* context, void* input, void* output, int length)
{
    AESLibLocal::Decrypt(context, static_cast<const unsigned char*>(input), static_cast<unsigned char*>(output), length);
}

} // namespace AESLib
