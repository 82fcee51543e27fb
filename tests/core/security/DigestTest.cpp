/*
 * Runs the SHA-1, SHA-256 and SHA-512 classes against published digests, compared as lower-case
 * hexadecimal text. SHA-1 and SHA-256 are fed piece by piece through Begin, HashData and End,
 * while SHA-512 is called once per message through its static GetHash. The last two tests cover
 * the life cycle: restarting, ending twice and dropping a digest before its end.
 */
#include "core/security/SHA1.h"
#include "core/security/SHA256.h"
#include "core/security/SHA512.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace DigestTestLocal
{

std::string Hex(const unsigned char* bytes, unsigned int length)
{
    std::string text;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i)
    {
        std::snprintf(pair, sizeof(pair), "%02x", bytes[i]);
        text += pair;
    }
    return text;
}

const std::string kMillionA = std::string(1000000, 'a');
// 56 bytes: with SHA-1 and SHA-256, the padding byte and the 8-byte length bring this to 65, one
// more than a 64-byte block, so the padding spills into a second block.
const std::string k448Bits = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
// The same edge for SHA-512: 112 bytes, one padding byte and a 16-byte length make 129, just over
// its 128-byte block.
const std::string k896Bits =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrst"
    "nopqrstu";

struct Vector
{
    // Points at one of the constants here, so a message can be recognised by its address.
    const std::string* message;
    const char* digest;
};

const std::string kEmpty;
const std::string kAbc = "abc";

std::string Sha1Of(const std::string& message, size_t chunk)
{
    Vantle::Security::SHA1 sha;
    sha.Begin();
    // The last piece is cut to what remains: 56 bytes in chunks of 13 are four full pieces and one
    // of 4. An empty message makes no HashData call at all. chunk must not be 0, or the loop would
    // not advance.
    for (size_t i = 0; i < message.size(); i += chunk)
        sha.HashData(message.data() + i, static_cast<unsigned int>(std::min(chunk, message.size() - i)));
    unsigned char digest[Vantle::Security::SHA1::kDigestSize];
    sha.End(digest);
    return Hex(digest, sizeof(digest));
}

std::string Sha256Of(const std::string& message, size_t chunk)
{
    Vantle::Security::SHA256 sha;
    sha.Begin();
    for (size_t i = 0; i < message.size(); i += chunk)
        sha.HashData(reinterpret_cast<const unsigned char*>(message.data()) + i,
                     static_cast<unsigned int>(std::min(chunk, message.size() - i)));
    unsigned char digest[Vantle::Security::SHA256::kDigestSize];
    sha.End(digest);
    return Hex(digest, sizeof(digest));
}

} // namespace DigestTestLocal

TEST(Digest, Sha256MatchesFips180Vectors)
{
    using namespace DigestTestLocal;
    const Vector vectors[] = {
        {&kEmpty, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {&kAbc, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {&k448Bits, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {&kMillionA, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // Feeding in uneven chunks must not change the digest.
    for (size_t chunk : {size_t(1000000), size_t(7), size_t(64)})
    {
        for (const auto& v : vectors)
        {
            // Leaves out one combination, which would take 142,858 calls; the million-byte message
            // still runs whole and in pieces of 64.
            if (chunk == 7 && v.message == &kMillionA)
                continue;
            EXPECT_EQ(Sha256Of(*v.message, chunk), v.digest) << v.message->size() << " bytes, chunk " << chunk;
        }
    }
}

TEST(Digest, Sha1MatchesFips180Vectors)
{
    using namespace DigestTestLocal;
    const Vector vectors[] = {
        {&kEmpty, "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {&kAbc, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {&k448Bits, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {&kMillionA, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    // 13 does not divide the 64-byte block, so pieces of the long message straddle block edges.
    for (const auto& v : vectors)
        EXPECT_EQ(Sha1Of(*v.message, 13), v.digest) << v.message->size() << " bytes";
}

TEST(Digest, Sha512MatchesFips180Vectors)
{
    using namespace DigestTestLocal;
    const Vector vectors[] = {
        {&kEmpty, "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
                  "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"},
        {&kAbc, "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
                "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
        {&k896Bits, "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018"
                    "501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909"},
    };
    for (const auto& v : vectors)
    {
        unsigned char digest[Vantle::Security::SHA512::kDigestSize];
        Vantle::Security::SHA512::GetHash(v.message->data(), static_cast<unsigned int>(v.message->size()),
                                          digest);
        EXPECT_EQ(Hex(digest, sizeof(digest)), v.digest) << v.message->size() << " bytes";
    }
}

TEST(Digest, NewBeginStartsAFreshDigest)
{
    Vantle::Security::SHA256 sha;
    sha.Begin();
    sha.HashData(reinterpret_cast<const unsigned char*>("garbage"), 7);
    // Restarting discards what was hashed; ending twice leaves the second output alone.
    sha.Begin();
    sha.HashData(reinterpret_cast<const unsigned char*>("abc"), 3);
    unsigned char first[32];
    sha.End(first);
    EXPECT_EQ(DigestTestLocal::Hex(first, 32), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    unsigned char second[32] = {};
    // No Begin comes before this End, so the buffer has to keep the zeros it was initialised with.
    sha.End(second);
    EXPECT_EQ(DigestTestLocal::Hex(second, 32), std::string(64, '0'));

    // After an ended digest, Begin makes the object usable again; with no data in between, the
    // result is the digest of the empty message.
    sha.Begin();
    sha.End(second);
    EXPECT_EQ(DigestTestLocal::Hex(second, 32), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(Digest, DestroyingAnUnfinishedDigestIsSafe)
{
    // The destructor runs with the digest still open. Nothing is compared: the test fails only if
    // cleaning up crashes or is reported by a memory checker.
    Vantle::Security::SHA1 sha;
    sha.Begin();
    sha.HashData("abc", 3);
}
