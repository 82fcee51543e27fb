#pragma once

#include <memory>

struct evp_cipher_ctx_st;

// AES-128 block cipher (FIPS 197) with CBC chaining (NIST SP 800-38A), run by libcrypto's EVP
// interface: constant time, and hardware accelerated where the processor offers it.
namespace AESLib
{

constexpr int kAesBlockSize = 16;

// Frees a libcrypto cipher context; the context wipes its key schedule as it goes.
struct CipherContextDeleter
{
    void operator()(evp_cipher_ctx_st* context) const;
};

typedef std::unique_ptr<evp_cipher_ctx_st, CipherContextDeleter> CipherContextPtr;

// Cipher context; one CBC stream runs through successive calls on the same context.
// It owns its keyed cipher contexts and wipes what it holds when destroyed.
struct _AesCtx_
{
    _AesCtx_();
    ~_AesCtx_();

    _AesCtx_(const _AesCtx_&) = delete;
    _AesCtx_& operator=(const _AesCtx_&) = delete;

    // Keyed for encryption; null until AesSetKey.
    CipherContextPtr m_encryption;
    // Keyed for decryption; set only when decryption was asked for.
    CipherContextPtr m_decryption;
    // The initialisation vector after set-up, then the last ciphertext block processed.
    unsigned char m_chainingValue[kAesBlockSize];
    int m_blockSize;
};

// Keys the context with the 16-byte key and copies the 16-byte vector (zeros when null) into
// the chaining value; modes 2 or less also prepare decryption.
void AesSetKey(_AesCtx_* context, int mode, void* key, void* initialisationVector);

// CBC over the whole 16-byte blocks of `length` bytes; input and output may be the same buffer.
// A context not keyed for the direction asked leaves the output untouched.
void AesEncryptCBC(_AesCtx_* context, void* input, void* output, int length);
void AesDecryptCBC(_AesCtx_* context, void* input, void* output, int length);
void AesDecryptCBC_InPlace(_AesCtx_* context, void* data, int length);
void AesDecryptCBC_Normal(_AesCtx_* context, void* input, void* output, int length);

} // namespace AESLib
