/*
 * Checks the raw RSA public operation and the signature check built on it, with the openssl
 * command line tool as the reference. GeneratedKey makes one 1024-bit key pair for its whole suite
 * and passes files to and from the tool through a temporary folder; if any step of that fails, its
 * tests stop in SetUp. The table-driven test uses tiny moduli that can be worked out by hand. The
 * last test ties the built-in default key to the key file stored beside the tests. A POSIX shell
 * with openssl on its path is required.
 */
#include "core/security/BuiltInKeys.h"
#include "core/security/RSA.h"
#include "core/security/SHA512.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace RSATestLocal
{

typedef std::vector<unsigned char> Bytes;

const unsigned int kModulusBytes = 128;
// A 128-byte PKCS #1 block for SHA-512 is 00 01, 42 bytes of FF, 00, a 19-byte algorithm prefix
// and the 64-byte digest. Crypt leaves out the leading zero, so 1 + 42 + 1 + 19 = 63 bytes come
// before the digest.
const unsigned int kDigestOffset = 63;

// Runs a shell command, returning its standard output; `ok` tells whether it exited with 0.
std::string RunTool(const std::string& command, bool& ok)
{
    std::string output;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
    {
        ok = false;
        return output;
    }
    char buffer[512];
    size_t count;
    // Reads until the command closes its output. Closing the pipe earlier could end the command
    // with a write error and make a good run look failed.
    while ((count = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, count);
    // pclose returns the wait status of the shell, which is 0 only for a normal exit with code 0.
    ok = pclose(pipe) == 0;
    return output;
}

Bytes ReadBytes(const std::string& path)
{
    const std::string text = VantleTestSupport::ReadFile(path);
    return Bytes(text.begin(), text.end());
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    VantleTestSupport::WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

Bytes FromHex(const std::string& hex)
{
    Bytes bytes;
    std::string digits;
    // Skips anything that is not a hexadecimal digit, such as the line break at the end of the
    // tool's output.
    for (char c : hex)
    {
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += c;
    }
    // The tool may print an odd number of digits: "10001" becomes "010001" and then 01 00 01.
    // Without the added zero, the pairs would be split in the wrong places.
    if (digits.size() % 2 == 1)
        digits.insert(0, "0");
    for (size_t i = 0; i < digits.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

Bytes StripLeadingZeros(Bytes bytes)
{
    // Input of zeros only gives an empty result, matching Crypt, which writes nothing for zero.
    size_t first = 0;
    while (first < bytes.size() && bytes[first] == 0)
        ++first;
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(first), bytes.end());
}

// Public key of a PEM private key, as big-endian modulus and exponent, from the openssl tool.
bool ReadPublicKey(const std::filesystem::path& keyFile, Bytes& modulus, Bytes& exponent)
{
    bool ok = false;
    const std::string modulusText = RunTool("openssl rsa -in '" + keyFile.string() + "' -noout -modulus", ok);
    // The tool prints a name, an equals sign and the digits. The name must be cut off first,
    // because FromHex would also pick up those of its letters that are hexadecimal digits.
    const size_t equals = modulusText.find('=');
    if (!ok || equals == std::string::npos)
        return false;
    modulus = FromHex(modulusText.substr(equals + 1));
    const std::string text = RunTool("openssl rsa -in '" + keyFile.string() + "' -noout -text", ok);
    // Searches from the exponent's label onwards. If the label is absent, the search starts at
    // npos and finds nothing, so the check below covers both cases.
    const size_t hexStart = text.find("(0x", text.find("publicExponent"));
    if (!ok || hexStart == std::string::npos)
        return false;
    // Takes what lies between "(0x" and the closing bracket; for "(0x10001)" that is "10001".
    exponent = FromHex(text.substr(hexStart + 3, text.find(')', hexStart) - hexStart - 3));
    return true;
}

// A key pair made by the openssl tool in a private temporary folder, once for all tests.
class GeneratedKey : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<VantleTestSupport::TemporaryFolder>("vantle-rsa");
        // An empty path means that there is no folder. s_ready stays false, and SetUp turns that
        // into a failure of each test.
        if (s_folder->Path().empty())
            return;
        bool ok = false;
        RunTool("openssl genrsa -out '" + InFolder("key.pem") + "' 1024", ok);
        if (ok)
            RunTool("openssl rsa -in '" + InFolder("key.pem") + "' -pubout -out '" +
                    InFolder("public.pem") + "'",
                ok);
        // Becomes true only if both commands worked and the key could be read back, so the tests
        // can rely on the files and on both numbers.
        s_ready = ok && ReadPublicKey(InFolder("key.pem"), s_modulus, s_exponent);
    }

    static void TearDownTestSuite()
    {
        // Ends the folder object with the suite; being static, it would otherwise last until the
        // program exits.
        s_folder.reset();
    }

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // empty modulus.
        ASSERT_TRUE(s_ready) << "could not make a key with the openssl tool";
        ASSERT_EQ(s_modulus.size(), kModulusBytes);
    }

    static Vantle::Security::RSA MakeRSA()
    {
        return Vantle::Security::RSA(s_modulus.data(), static_cast<unsigned int>(s_modulus.size()), s_exponent.data(),
                                     static_cast<unsigned int>(s_exponent.size()));
    }

    // The path of name in the suite's folder.
    static std::string InFolder(const char* name) { return *s_folder / name; }

    // Static, because the suite's setup runs once while each test gets a new fixture object. The
    // tests only read these members, so their order does not matter.
    static inline std::unique_ptr<VantleTestSupport::TemporaryFolder> s_folder;
    static inline bool s_ready = false;
    static inline Bytes s_modulus;
    static inline Bytes s_exponent;
};

// The signature check the remote configuration makes: the digest sits at offsets 63..126.
bool SignatureMatches(const Vantle::Security::RSA& rsa, const Bytes& signature, const Bytes& data)
{
    unsigned char recovered[kModulusBytes];
    // With a result of 0 nothing was written, and the buffer would still be uninitialised when
    // compared.
    if (rsa.Crypt(signature.data(), static_cast<unsigned int>(signature.size()), recovered, sizeof(recovered)) == 0)
        return false;
    unsigned char digest[Vantle::Security::SHA512::kDigestSize];
    Vantle::Security::SHA512::GetHash(data.data(), static_cast<unsigned int>(data.size()), digest);
    return std::memcmp(recovered + kDigestOffset, digest, sizeof(digest)) == 0;
}

} // namespace RSATestLocal

using RSATestLocal::GeneratedKey;

TEST_F(GeneratedKey, RawPublicOperationMatchesOpensslWithoutPadding)
{
    using namespace RSATestLocal;
    const Vantle::Security::RSA rsa = MakeRSA();
    std::mt19937 random(7);
    for (int round = 0; round < 4; ++round)
    {
        Bytes message(kModulusBytes);
        for (auto& b : message)
            b = static_cast<unsigned char>(random());
        // The modulus has exactly 1024 bits, so its first byte is at least 0x80 and a first byte
        // of 0 is always smaller. The tool rejects larger input in this mode.
        message[0] = 0; // below the modulus
        if (round == 3)
            std::fill(message.begin(), message.begin() + 100, 0); // short number, leading zeros in the input
        WriteBytes(InFolder("message"), message);
        bool ok = false;
        // Without padding the tool computes the bare power modulo the modulus, which is what Crypt
        // is compared with.
        RunTool("openssl pkeyutl -encrypt -pubin -inkey '" + InFolder("public.pem") +
                "' -pkeyopt rsa_padding_mode:none -in '" + InFolder("message") + "' -out '" +
                InFolder("cipher") + "'",
            ok);
        ASSERT_TRUE(ok);
        // The tool writes the full width of the modulus, while Crypt drops zeros in front, so the
        // expected length can be below 128.
        const Bytes expected = StripLeadingZeros(ReadBytes(InFolder("cipher")));

        Bytes output(kModulusBytes, 0xEE);
        const unsigned int written = rsa.Crypt(message.data(), kModulusBytes, output.data(), kModulusBytes);
        ASSERT_EQ(written, expected.size()) << "round " << round;
        output.resize(written);
        EXPECT_EQ(output, expected) << "round " << round;
    }
}

TEST_F(GeneratedKey, Pkcs1Sha512SignatureLeavesDigestAtOffset63)
{
    using namespace RSATestLocal;
    Bytes data(3000);
    std::mt19937 random(11);
    for (auto& b : data)
        b = static_cast<unsigned char>(random());
    WriteBytes(InFolder("data"), data);
    bool ok = false;
    RunTool("openssl dgst -sha512 -sign '" + InFolder("key.pem") + "' -out '" +
            InFolder("signature") + "' '" + InFolder("data") + "'",
        ok);
    ASSERT_TRUE(ok);
    const Bytes signature = ReadBytes(InFolder("signature"));
    ASSERT_EQ(signature.size(), kModulusBytes);

    const Vantle::Security::RSA rsa = MakeRSA();
    unsigned char recovered[kModulusBytes];
    // The encoded block starts 00 01: written without the zero, it is 127 bytes long.
    ASSERT_EQ(rsa.Crypt(signature.data(), kModulusBytes, recovered, kModulusBytes), kModulusBytes - 1);
    EXPECT_EQ(recovered[0], 0x01);
    EXPECT_TRUE(SignatureMatches(rsa, signature, data));

    Bytes tampered = data;
    tampered[1500] ^= 0x04;
    EXPECT_FALSE(SignatureMatches(rsa, signature, tampered));
    Bytes badSignature = signature;
    // One changed bit alters the whole recovered block, not just one byte of it, so the digest no
    // longer matches.
    badSignature[64] ^= 0x01;
    EXPECT_FALSE(SignatureMatches(rsa, badSignature, data));
}

TEST(RSA, ResultIsWrittenBigEndianWithoutLeadingZerosOrNotAtAll)
{
    struct Case
    {
        const char* modulus;
        const char* exponent;
        const char* input;
        // The size told to Crypt, in bytes. A result that needs more is refused as a whole, not
        // cut off.
        unsigned int capacity;
        const char* expected; // empty: returns 0 and writes nothing
    };
    // The reductions can be checked by hand: 0x10 cubed is 4096 = 315 * 13 + 1, which leaves 1,
    // and 0x1a is 26 = 2 * 13, which leaves 0.
    const Case cases[] = {
        // One input byte, two result bytes: 0xff^2 = 0xfe01.
        {"010001", "02", "ff", 8, "fe01"},
        {"010001", "02", "ff", 2, "fe01"},
        {"010001", "02", "ff", 1, ""},
        // The result's leading byte would be 0 in the modulus' width: one byte shorter.
        {"ffff01", "01", "00ab12", 8, "ab12"},
        {"ffff01", "01", "00ab12", 1, ""},
        // Inputs above the modulus are reduced.
        {"0d", "03", "10", 4, "01"},
        // Zero results write nothing.
        {"0d", "03", "00", 4, ""},
        {"0d", "03", "1a", 4, ""},
        // Exponent zero: x^0 = 1.
        {"0d", "00", "05", 4, "01"},
    };
    for (const auto& c : cases)
    {
        const auto modulus = RSATestLocal::FromHex(c.modulus);
        const auto exponent = RSATestLocal::FromHex(c.exponent);
        const auto input = RSATestLocal::FromHex(c.input);
        const auto expected = RSATestLocal::FromHex(c.expected);
        const Vantle::Security::RSA rsa(modulus.data(), static_cast<unsigned int>(modulus.size()), exponent.data(),
                                        static_cast<unsigned int>(exponent.size()));
        // One byte more than Crypt is told about, so that a write just past the capacity is seen.
        RSATestLocal::Bytes output(c.capacity + 1, 0xEE);
        const unsigned int written =
            rsa.Crypt(input.data(), static_cast<unsigned int>(input.size()), output.data(), c.capacity);
        SCOPED_TRACE(std::string(c.modulus) + " " + c.exponent + " " + c.input);
        // Must be fatal: the loop below uses written as the limit for indexing expected.
        ASSERT_EQ(written, expected.size());
        for (unsigned int i = 0; i < written; ++i)
            EXPECT_EQ(output[i], expected[i]) << "byte " << i;
        // Covers the rest of the buffer, and all of it when the result is 0.
        for (unsigned int i = written; i < output.size(); ++i)
            EXPECT_EQ(output[i], 0xEE) << "byte " << i;
    }
}

TEST(RSA, ZeroModulusGivesNoResult)
{
    const unsigned char zero[] = {0};
    const unsigned char exponent[] = {0x01, 0x00, 0x01};
    // Nothing can be reduced by zero. The constructor accepts such a key, and the failure appears
    // only as a length of 0 from Crypt.
    const Vantle::Security::RSA rsa(zero, 1, exponent, 3);
    const unsigned char input[] = {0x12, 0x34};
    unsigned char output[16];
    EXPECT_EQ(rsa.Crypt(input, 2, output, sizeof(output)), 0u);
}

TEST(BuiltInKeys, DefaultSignatureKeyVerifiesFilesSignedWithTheFixtureKey)
{
    using namespace RSATestLocal;
    using Vantle::Security::BuiltInKeys;
    // Found relative to this source file, so the working directory does not matter, but the
    // sources must still be where they were compiled.
    const std::filesystem::path keyFile =
        std::filesystem::path(__FILE__).parent_path() / "data" / "remote-config-signing-key.pem";
    const Bytes modulus = BuiltInKeys::GetDefault(BuiltInKeys::BUILTINKEY_REMOTE_CONFIG_RSA_MODULUS);
    const Bytes exponent = BuiltInKeys::GetDefault(BuiltInKeys::BUILTINKEY_REMOTE_CONFIG_RSA_EXPONENT);
    // 128 bytes of modulus after one leading zero.
    ASSERT_EQ(modulus.size(), 129u);
    EXPECT_EQ(modulus[0], 0);
    ASSERT_EQ(exponent.size(), 3u);

    Bytes fixtureModulus;
    Bytes fixtureExponent;
    ASSERT_TRUE(ReadPublicKey(keyFile, fixtureModulus, fixtureExponent));
    // The tool prints the modulus without a zero in front, so the two forms can be compared only
    // after stripping.
    EXPECT_EQ(StripLeadingZeros(modulus), fixtureModulus);
    EXPECT_EQ(StripLeadingZeros(exponent), fixtureExponent);

    const VantleTestSupport::TemporaryFolder folder("vantle-sign");
    ASSERT_FALSE(folder.Path().empty());
    const Bytes data = {'{', '"', 'a', '"', ':', '1', '}'};
    WriteBytes(folder / "data", data);
    bool ok = false;
    RunTool("openssl dgst -sha512 -sign '" + keyFile.string() + "' -out '" + (folder / "signature") + "' '" +
            (folder / "data") + "'",
        ok);
    const Bytes signature = ReadBytes(folder / "signature");
    ASSERT_TRUE(ok);

    // The modulus goes in with its leading zero, so this also shows that the extra byte does not
    // disturb the result.
    const Vantle::Security::RSA rsa(modulus.data(), static_cast<unsigned int>(modulus.size()), exponent.data(),
                                    static_cast<unsigned int>(exponent.size()));
    EXPECT_TRUE(SignatureMatches(rsa, signature, data));
}
