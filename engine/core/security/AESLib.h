#pragma once

// AES-128 block cipher (FIPS 197) with CBC chaining (NIST SP 800-38A), table driven.
namespace AESLib
{

constexpr int kAesBlockSize = 16;
constexpr int kAesRoundKeyWords = 44;

// Cipher context; one CBC stream runs through successive calls on the same context.
struct _AesCtx_
{
    unsigned int m_encryptionRoundKeys[kAesRoundKeyWords];
    // Round keys of the equivalent inverse cipher; set only when decryption was asked for.
    unsigned int m_decryptionRoundKeys[kAesRoundKeyWords];
    // The initialisation vector after set-up, then the last ciphertext block processed.
    unsigned char m_chainingValue[kAesBlockSize];
    int m_blockSize;
};

// Expands the 16-byte key and copies the 16-byte vector (zeros when null) into the
// chaining value; modes 2 or less also prepare decryption.
void AesSetKey(_AesCtx_* context, int mode, void* key, void* initialisationVector);

// The AES-128 key schedule: 44 words from a 16-byte key.
void KeyExpansion(unsigned char* key, unsigned int* roundKeys);

// Applies InvMixColumns to one 4-word round key, for the equivalent inverse cipher.
void InvMixColumnsDecKey(unsigned int* roundKey, unsigned int* decryptionRoundKey);

// CBC over the whole 16-byte blocks of `length` bytes; input and output may be the same buffer.
void AesEncryptCBC(_AesCtx_* context, void* input, void* output, int length);
void AesDecryptCBC(_AesCtx_* context, void* input, void* output, int length);
void AesDecryptCBC_InPlace(_AesCtx_* context, void* data, int length);
void AesDecryptCBC_Normal(_AesCtx_* context, void* input, void* output, int length);

} // namespace AESLib
