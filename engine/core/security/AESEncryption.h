#pragma once

#include "core/security/AESLib.h"

#include <string>

namespace Vantle
{

// AES cipher object with a stored key and initialisation vector; subclasses choose the
// block-mode routines. Every decryption starts a new stream from the stored vector.
class AESEncryption
{
public:
    static constexpr unsigned int kKeySize = 16;
    static constexpr unsigned int kInitialisationVectorSize = 16;

    typedef void (*CipherFunction)(AESLib::_AesCtx_* context, void* input, void* output, int length);

    AESEncryption();
    virtual ~AESEncryption();

    // Mode number handed to AESLib::AesSetKey.
    virtual int GetMode() const = 0;
    virtual CipherFunction GetEncryptFunction() const = 0;
    virtual CipherFunction GetDecryptFunction() const = 0;

    // Copies 16 bytes of each, used as they are (a key given as text is its character codes).
    void Init(char const* key, char const* initialisationVector);

    // Decrypts the input padded with zeros to whole blocks; writes exactly `length` bytes.
    void DecryptBytes(unsigned char const* input, unsigned int length, unsigned char* output) const;

    // Like DecryptBytes, but the string receives every decrypted byte of the padded length,
    // pad bytes and zero bytes included.
    void DecryptToString(unsigned char const* input, unsigned int length, std::string& output) const;

private:
    // Decrypts a zero-padded copy of the input; returns the padded plaintext.
    std::string DecryptPadded(unsigned char const* input, unsigned int length) const;

    unsigned char m_key[kKeySize];
    unsigned char m_initialisationVector[kInitialisationVectorSize];
};

// AES-128 in CBC mode: the cipher the services use.
class AESEncryptionCBC : public AESEncryption
{
public:
    int GetMode() const override;
    CipherFunction GetEncryptFunction() const override;
    CipherFunction GetDecryptFunction() const override;
};

} // namespace Vantle
