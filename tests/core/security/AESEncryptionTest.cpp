/*
 * Checks AES-128 in CBC mode against published vectors and against libcrypto. The NistCipher
 * fixture decodes the hexadecimal vectors and initialises a cipher object before each test. Two of
 * its tests leave that object aside and drive AESLib contexts directly, where the chaining value
 * carries over from one call to the next, so the order and sizes of the calls matter. The tests
 * outside the fixture set their own text keys, one decrypting data that ReferenceEncrypt made and
 * one using a key that does not fit the data.
 */
#include "core/security/AESEncryption.h"
#include "core/security/AESLib.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>
#include <string>
#include <vector>

namespace AESEncryptionTestLocal
{

std::vector<unsigned char> FromHex(const char* hex)
{
    std::vector<unsigned char> bytes;
    // Takes two digits at a time, so "2b7e" gives 0x2b and 0x7e. The second half of the condition
    // runs only when hex[i] is not the terminator, which keeps the read inside the string; a last
    // digit without a partner is dropped. std::stoi throws on a pair that does not start with a
    // hexadecimal digit.
    for (size_t i = 0; hex[i] != '\0' && hex[i + 1] != '\0'; i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(std::string(hex + i, 2), nullptr, 16)));
    return bytes;
}

// NIST SP 800-38A, F.2.1 and F.2.2 (CBC-AES128).
const char* const kKey = "2b7e151628aed2a6abf7158809cf4f3c";
const char* const kIv = "000102030405060708090a0b0c0d0e0f";
const char* const kCipherText = "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
                                "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7";
const char* const kPlainText = "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                               "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";

class NistCipher : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto key = FromHex(kKey);
        const auto iv = FromHex(kIv);
        // Init gets bare pointers without lengths, and kIv begins with a zero byte, so the
        // arguments cannot be handled as terminated strings. Both vectors end with this function,
        // while the tests use the cipher afterwards.
        m_cipher.Init(reinterpret_cast<const char*>(key.data()), reinterpret_cast<const char*>(iv.data()));
    }

    Vantle::AESEncryptionCBC m_cipher;
    // Both texts are 64 bytes, four AES blocks. They are const because the tests share them as
    // input and as expected result.
    const std::vector<unsigned char> m_cipherText = FromHex(kCipherText);
    const std::vector<unsigned char> m_plainText = FromHex(kPlainText);
};

// Encrypts with libcrypto, without padding, to check our decryption on arbitrary data.
std::vector<unsigned char> ReferenceEncrypt(const unsigned char* key, const unsigned char* iv,
                                            const std::vector<unsigned char>& plain)
{
    // EVP_EncryptUpdate may need up to one block more than its input length, hence the 16 spare
    // bytes.
    std::vector<unsigned char> out(plain.size() + 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int written = 0;
    int finalWritten = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key, iv);
    // Padding is on by default and would add a whole block to input that already ends on a block
    // edge. With it off, the input length must be a multiple of 16, or the final step fails.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_EncryptUpdate(ctx, out.data(), &written, plain.data(), static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(ctx, out.data() + written, &finalWritten);
    EVP_CIPHER_CTX_free(ctx);
    // Cuts the spare room off again, so that for whole blocks the result is as long as the plain
    // text.
    out.resize(static_cast<size_t>(written + finalWritten));
    return out;
}

} // namespace AESEncryptionTestLocal

using AESEncryptionTestLocal::NistCipher;

TEST_F(NistCipher, DecryptBytesRecoversSp80038aPlainText)
{
    std::vector<unsigned char> out(m_cipherText.size());
    m_cipher.DecryptBytes(m_cipherText.data(), static_cast<unsigned int>(m_cipherText.size()), out.data());
    EXPECT_EQ(out, m_plainText);

    // Each call restarts from the stored vector, so a second call gives the same result.
    std::vector<unsigned char> again(m_cipherText.size());
    m_cipher.DecryptBytes(m_cipherText.data(), static_cast<unsigned int>(m_cipherText.size()), again.data());
    EXPECT_EQ(again, m_plainText);
}

TEST_F(NistCipher, EncryptCBCProducesSp80038aCipherText)
{
    auto key = AESEncryptionTestLocal::FromHex(AESEncryptionTestLocal::kKey);
    auto iv = AESEncryptionTestLocal::FromHex(AESEncryptionTestLocal::kIv);
    AESLib::_AesCtx_ context;
    AESLib::AesSetKey(&context, 3, key.data(), iv.data());
    EXPECT_EQ(context.m_blockSize, 16);
    std::vector<unsigned char> out(m_plainText.size());
    // Two calls on one context continue one CBC stream.
    AESLib::AesEncryptCBC(&context, const_cast<unsigned char*>(m_plainText.data()), out.data(), 32);
    // This call has no vector argument: its first block is chained to the last cipher block of the
    // call above, so swapping or repeating the calls would change the output.
    AESLib::AesEncryptCBC(&context, const_cast<unsigned char*>(m_plainText.data()) + 32, out.data() + 32, 32);
    EXPECT_EQ(out, m_cipherText);
    // In CBC the next block is chained to the cipher block before it. After 64 bytes that is the
    // fourth block, at offset 48.
    EXPECT_EQ(0, std::memcmp(context.m_chainingValue, m_cipherText.data() + 48, 16));
}

TEST_F(NistCipher, InPlaceAndSeparateDecryptionAgreeAcrossCalls)
{
    auto key = AESEncryptionTestLocal::FromHex(AESEncryptionTestLocal::kKey);
    auto iv = AESEncryptionTestLocal::FromHex(AESEncryptionTestLocal::kIv);
    AESLib::_AesCtx_ separateContext;
    // Each way of decrypting needs its own context, because a call moves the chaining value on;
    // with a shared one, the second decryption would start from the wrong block.
    AESLib::_AesCtx_ inPlaceContext;
    AESLib::AesSetKey(&separateContext, 1, key.data(), iv.data());
    AESLib::AesSetKey(&inPlaceContext, 1, key.data(), iv.data());

    std::vector<unsigned char> input = m_cipherText;
    std::vector<unsigned char> separate(input.size());
    std::vector<unsigned char> inPlace = m_cipherText;
    // Two steps of 32 bytes. The step at offset 32 needs cipher bytes 16 to 31 for chaining, and
    // in the in-place buffer these have been overwritten with plain text by then, so the context
    // has to keep them.
    for (size_t offset = 0; offset < input.size(); offset += 32)
    {
        AESLib::AesDecryptCBC(&separateContext, input.data() + offset, separate.data() + offset, 32);
        AESLib::AesDecryptCBC(&inPlaceContext, inPlace.data() + offset, inPlace.data() + offset, 32);
    }
    EXPECT_EQ(separate, m_plainText);
    EXPECT_EQ(inPlace, m_plainText);
    EXPECT_EQ(input, m_cipherText) << "separate decryption must not touch its input";
}

TEST_F(NistCipher, PartialBlockLengthsRoundUpToWholeBlocks)
{
    // 20 requested bytes and one guard byte, which must still hold 0xEE afterwards.
    unsigned char out[21];
    std::memset(out, 0xEE, sizeof(out));
    m_cipher.DecryptBytes(m_cipherText.data(), 20, out);
    // Only the first block can match the vector. The second has 4 real cipher bytes and 12 zeros,
    // and AES mixes all 16, so its output is unrelated to the plain text.
    EXPECT_EQ(0, std::memcmp(out, m_plainText.data(), 16));
    EXPECT_EQ(out[20], 0xEE) << "wrote past the requested length";

    std::string text;
    m_cipher.DecryptToString(m_cipherText.data(), 20, text);
    // The string receives whole blocks: 20 bytes round up to 32, whereas DecryptBytes stops at 20.
    ASSERT_EQ(text.size(), 32u);
    EXPECT_EQ(0, std::memcmp(text.data(), m_plainText.data(), 16));
    // Both operations complete the second block with the same zero bytes.
    EXPECT_EQ(0, std::memcmp(text.data(), out, 20));

    // The string still holds 32 bytes from the call above, so a zero length must also clear old
    // content.
    m_cipher.DecryptToString(m_cipherText.data(), 0, text);
    EXPECT_TRUE(text.empty());
}

TEST(AESEncryption, DecryptsLibcryptoCipherTextWithTextKeyAndKeepsPadBytes)
{
    // A key given as text is used as its character codes.
    const char key[] = "3f9a1c07b25e84d6";
    const char iv[] = "a04e7c19d3b85f62";
    std::vector<unsigned char> plain(16 * 37);
    // A fixed pattern, the same in each run. The shift alters it every 8 bytes: for i = 8, 1048 ^
    // 1 is 1049, stored as 0x19.
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<unsigned char>((i * 131) ^ (i >> 3));
    // A zero inside the data shows that the length of the string comes from the byte count and not
    // from a terminator.
    plain[5] = 0;
    const auto cipherText = AESEncryptionTestLocal::ReferenceEncrypt(reinterpret_cast<const unsigned char*>(key),
                                                                     reinterpret_cast<const unsigned char*>(iv), plain);
    // ReferenceEncrypt does not report libcrypto errors; a failed step shows up here as a wrong
    // size.
    ASSERT_EQ(cipherText.size(), plain.size());

    Vantle::AESEncryptionCBC cipher;
    cipher.Init(key, iv);
    std::string text;
    cipher.DecryptToString(cipherText.data(), static_cast<unsigned int>(cipherText.size()), text);
    ASSERT_EQ(text.size(), plain.size());
    EXPECT_EQ(0, std::memcmp(text.data(), plain.data(), plain.size()));
}

TEST(AESEncryption, WrongKeyYieldsDifferentBytesWithoutFailing)
{
    auto cipherText = AESEncryptionTestLocal::FromHex(AESEncryptionTestLocal::kCipherText);
    auto plain = AESEncryptionTestLocal::FromHex(AESEncryptionTestLocal::kPlainText);
    Vantle::AESEncryptionCBC cipher;
    cipher.Init("0123456789abcdef", "0123456789abcdef");
    std::vector<unsigned char> out(cipherText.size());
    cipher.DecryptBytes(cipherText.data(), static_cast<unsigned int>(cipherText.size()), out.data());
    // CBC carries no check value, so a wrong key can be noticed only by comparing the bytes.
    EXPECT_NE(out, plain);
}
