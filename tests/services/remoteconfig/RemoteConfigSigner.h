#pragma once

#include "core/security/BuiltInKeys.h"
#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Makes signed, encrypted remote configurations the way a producer would, with the openssl
// command line: a 1024-bit key pair made for the test, AES-128-CBC with the test's key and vector,
// and PKCS#1 v1.5 SHA-512 signatures. Installs the pair's public half and the AES key as the
// built-in key settings while it lives.
namespace RemoteConfigTestSupport
{
using Vantle::Security::BuiltInKeys;

const char kAesKey[] = "0123456789abcdef";
const char kAesIv[] = "fedcba9876543210";

inline std::string Hex(const std::string& text)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char character : text)
    {
        hex += digits[character >> 4];
        hex += digits[character & 15];
    }
    return hex;
}

inline std::vector<u8> FromHex(const std::string& hex)
{
    std::vector<u8> bytes;
    for (size_t index = 0; index + 1 < hex.size(); index += 2)
        bytes.push_back(static_cast<u8>(std::stoi(hex.substr(index, 2), nullptr, 16)));
    return bytes;
}

inline bool Run(const std::string& command)
{
    return std::system((command + " 2>/dev/null").c_str()) == 0;
}

inline std::string ReadBytes(const std::string& path)
{
    return VantleTestSupport::ReadFile(path);
}

class Signer
{
public:
    /// A new key pair in its own folder; installs it unless told not to.
    explicit Signer(bool install = true)
    {
        m_ok = Run("openssl genrsa -out " + Key() + " 1024");
        const std::string modulusFile = m_folder / "modulus.txt";
        m_ok = m_ok && Run("openssl rsa -in " + Key() + " -noout -modulus > " + modulusFile);
        std::string modulusText = m_ok ? ReadBytes(modulusFile) : std::string();
        const std::string prefix = "Modulus=";
        m_ok = m_ok && modulusText.compare(0, prefix.size(), prefix) == 0;
        if (m_ok)
        {
            modulusText = modulusText.substr(prefix.size());
            while (!modulusText.empty() && (modulusText.back() == '\n' || modulusText.back() == '\r'))
                modulusText.pop_back();
            // The settings' form: a leading zero byte before the 128 modulus bytes.
            m_modulus.push_back(0);
            const std::vector<u8> modulus = FromHex(modulusText);
            m_modulus.insert(m_modulus.end(), modulus.begin(), modulus.end());
        }
        if (install)
            Install();
    }

    ~Signer()
    {
        BuiltInKeys::ResetToDefault(BuiltInKeys::BUILTINKEY_REMOTE_CONFIG_RSA_MODULUS);
        BuiltInKeys::ResetToDefault(BuiltInKeys::BUILTINKEY_REMOTE_CONFIG_RSA_EXPONENT);
        BuiltInKeys::ResetToDefault(BuiltInKeys::BUILTINKEY_REMOTE_CONFIG_AES_KEY);
        BuiltInKeys::ResetToDefault(BuiltInKeys::BUILTINKEY_REMOTE_CONFIG_AES_IV);
    }

    bool Ok() const { return m_ok && m_modulus.size() == 129; }

    void Install() const
    {
        const u8 exponent[] = {0x01, 0x00, 0x01};
        BuiltInKeys::Set(BuiltInKeys::BUILTINKEY_REMOTE_CONFIG_RSA_MODULUS, m_modulus.data(),
                         static_cast<u32>(m_modulus.size()));
        BuiltInKeys::Set(BuiltInKeys::BUILTINKEY_REMOTE_CONFIG_RSA_EXPONENT, exponent, sizeof(exponent));
        BuiltInKeys::Set(BuiltInKeys::BUILTINKEY_REMOTE_CONFIG_AES_KEY, kAesKey, 16);
        BuiltInKeys::Set(BuiltInKeys::BUILTINKEY_REMOTE_CONFIG_AES_IV, kAesIv, 16);
    }

    /// The JSON text encrypted, padded with blanks to whole blocks.
    std::string Encrypt(std::string json) const
    {
        while (json.size() % 16 != 0)
            json += ' ';
        const std::string plain = m_folder / "plain.json";
        const std::string cipher = m_folder / "cipher.dat";
        VantleTestSupport::WriteFile(plain, json);
        std::remove(cipher.c_str());
        Run("openssl enc -aes-128-cbc -nopad -K " + Hex(kAesKey) + " -iv " + Hex(kAesIv) + " -in " + plain +
            " -out " + cipher);
        return ReadBytes(cipher);
    }

    /// The PKCS#1 v1.5 SHA-512 signature of the bytes.
    std::string Sign(const std::string& bytes) const
    {
        const std::string input = m_folder / "signed.bin";
        const std::string output = m_folder / "signature.bin";
        VantleTestSupport::WriteFile(input, bytes);
        std::remove(output.c_str());
        Run("openssl dgst -sha512 -sign " + Key() + " -out " + output + " " + input);
        return ReadBytes(output);
    }

    /// The raw private-key operation on a 128-byte block, no padding applied: lets a test make a
    /// signature whose block holds the digest in the right place but no valid padding.
    std::string RawSign(const std::string& block) const
    {
        const std::string input = m_folder / "block.bin";
        const std::string output = m_folder / "raw.bin";
        VantleTestSupport::WriteFile(input, block);
        std::remove(output.c_str());
        // Without padding, the private-key operation of decryption is the raw signing operation.
        Run("openssl pkeyutl -decrypt -inkey " + Key() + " -pkeyopt rsa_padding_mode:none -in " + input + " -out " +
            output);
        return ReadBytes(output);
    }

    /// The SHA-512 digest of the bytes.
    std::string Digest(const std::string& bytes) const
    {
        const std::string input = m_folder / "digest-in.bin";
        const std::string output = m_folder / "digest.bin";
        VantleTestSupport::WriteFile(input, bytes);
        Run("openssl dgst -sha512 -binary -out " + output + " " + input);
        return ReadBytes(output);
    }

private:
    std::string Key() const { return m_folder / "key.pem"; }

    VantleTestSupport::TemporaryFolder m_folder{"vantle-remoteconfig-key"};
    std::vector<u8> m_modulus;
    bool m_ok = false;
};
} // namespace RemoteConfigTestSupport
