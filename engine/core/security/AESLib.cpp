#include "core/security/AESLib.h"

#include <array>
#include <cstring>

namespace AESLib
{

namespace
{
namespace AESLibLocal
{
const int kRounds = 10;
const int kKeyWords = 4;
const int kDecryptionModeLimit = 2;
const unsigned char kReductionPolynomial = 0x1B;

typedef std::array<unsigned char, 256> ByteTable;
typedef std::array<unsigned int, 256> WordTable;

constexpr unsigned char Times2(unsigned char x)
{
    return static_cast<unsigned char>((x << 1) ^ ((x & 0x80) != 0 ? kReductionPolynomial : 0));
}

constexpr unsigned char Multiply(unsigned char x, unsigned char y)
{
    unsigned char product = 0;
    while (y != 0)
    {
        if ((y & 1) != 0)
            product ^= x;
        x = Times2(x);
        y >>= 1;
    }
    return product;
}

constexpr unsigned char RotateByteLeft(unsigned char x, int n)
{
    return static_cast<unsigned char>((x << n) | (x >> (8 - n)));
}

constexpr ByteTable MakeSBox()
{
    ByteTable box{};
    for (int x = 0; x < 256; ++x)
    {
        // Multiplicative inverse in GF(2^8) (0 maps to 0), then the affine transform.
        unsigned char inverse = 0;
        for (int y = 1; y < 256 && x != 0; ++y)
        {
            if (Multiply(static_cast<unsigned char>(x), static_cast<unsigned char>(y)) == 1)
            {
                inverse = static_cast<unsigned char>(y);
                break;
            }
        }
        box[x] = static_cast<unsigned char>(inverse ^ RotateByteLeft(inverse, 1) ^ RotateByteLeft(inverse, 2) ^
                                            RotateByteLeft(inverse, 3) ^ RotateByteLeft(inverse, 4) ^ 0x63);
    }
    return box;
}

constexpr ByteTable MakeInverse(const ByteTable& box)
{
    ByteTable inverse{};
    for (int x = 0; x < 256; ++x)
        inverse[box[x]] = static_cast<unsigned char>(x);
    return inverse;
}

constexpr unsigned int Word(unsigned char b0, unsigned char b1, unsigned char b2, unsigned char b3)
{
    return (static_cast<unsigned int>(b0) << 24) | (static_cast<unsigned int>(b1) << 16) |
           (static_cast<unsigned int>(b2) << 8) | b3;
}

constexpr unsigned int RotateWordRight(unsigned int w, int bytes)
{
    return bytes == 0 ? w : (w >> (8 * bytes)) | (w << (32 - 8 * bytes));
}

// Round table: SubBytes and MixColumns of one byte in column position 0, rotated for the others.
constexpr WordTable MakeEncryptTable(const ByteTable& box, int rotation)
{
    WordTable table{};
    for (int x = 0; x < 256; ++x)
    {
        const unsigned char s = box[x];
        table[x] = RotateWordRight(Word(Multiply(s, 2), s, s, Multiply(s, 3)), rotation);
    }
    return table;
}

// Inverse round table: InvMixColumns of one already inverse-substituted byte.
constexpr WordTable MakeDecryptTable(const ByteTable& inverseBox, int rotation)
{
    WordTable table{};
    for (int x = 0; x < 256; ++x)
    {
        const unsigned char s = inverseBox[x];
        table[x] = RotateWordRight(Word(Multiply(s, 14), Multiply(s, 9), Multiply(s, 13), Multiply(s, 11)), rotation);
    }
    return table;
}

constexpr ByteTable kSBox = MakeSBox();
constexpr ByteTable kInverseSBox = MakeInverse(kSBox);
constexpr WordTable kTe0 = MakeEncryptTable(kSBox, 0);
constexpr WordTable kTe1 = MakeEncryptTable(kSBox, 1);
constexpr WordTable kTe2 = MakeEncryptTable(kSBox, 2);
constexpr WordTable kTe3 = MakeEncryptTable(kSBox, 3);
constexpr WordTable kTd0 = MakeDecryptTable(kInverseSBox, 0);
constexpr WordTable kTd1 = MakeDecryptTable(kInverseSBox, 1);
constexpr WordTable kTd2 = MakeDecryptTable(kInverseSBox, 2);
constexpr WordTable kTd3 = MakeDecryptTable(kInverseSBox, 3);

unsigned int LoadWord(const unsigned char* bytes)
{
    return Word(bytes[0], bytes[1], bytes[2], bytes[3]);
}

void StoreWord(unsigned int w, unsigned char* bytes)
{
    bytes[0] = static_cast<unsigned char>(w >> 24);
    bytes[1] = static_cast<unsigned char>(w >> 16);
    bytes[2] = static_cast<unsigned char>(w >> 8);
    bytes[3] = static_cast<unsigned char>(w);
}

unsigned int SubWord(unsigned int w)
{
    return Word(kSBox[w >> 24], kSBox[(w >> 16) & 0xFF], kSBox[(w >> 8) & 0xFF], kSBox[w & 0xFF]);
}

void EncryptBlock(const unsigned int* rk, const unsigned char* in, unsigned char* out)
{
    unsigned int s0 = LoadWord(in) ^ rk[0];
    unsigned int s1 = LoadWord(in + 4) ^ rk[1];
    unsigned int s2 = LoadWord(in + 8) ^ rk[2];
    unsigned int s3 = LoadWord(in + 12) ^ rk[3];
    for (int round = 1; round < kRounds; ++round)
    {
        const unsigned int* k = rk + 4 * round;
        const unsigned int t0 = kTe0[s0 >> 24] ^ kTe1[(s1 >> 16) & 0xFF] ^ kTe2[(s2 >> 8) & 0xFF] ^ kTe3[s3 & 0xFF] ^ k[0];
        const unsigned int t1 = kTe0[s1 >> 24] ^ kTe1[(s2 >> 16) & 0xFF] ^ kTe2[(s3 >> 8) & 0xFF] ^ kTe3[s0 & 0xFF] ^ k[1];
        const unsigned int t2 = kTe0[s2 >> 24] ^ kTe1[(s3 >> 16) & 0xFF] ^ kTe2[(s0 >> 8) & 0xFF] ^ kTe3[s1 & 0xFF] ^ k[2];
        const unsigned int t3 = kTe0[s3 >> 24] ^ kTe1[(s0 >> 16) & 0xFF] ^ kTe2[(s1 >> 8) & 0xFF] ^ kTe3[s2 & 0xFF] ^ k[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    // The last round has no MixColumns.
    const unsigned int* k = rk + 4 * kRounds;
    StoreWord(Word(kSBox[s0 >> 24], kSBox[(s1 >> 16) & 0xFF], kSBox[(s2 >> 8) & 0xFF], kSBox[s3 & 0xFF]) ^ k[0], out);
    StoreWord(Word(kSBox[s1 >> 24], kSBox[(s2 >> 16) & 0xFF], kSBox[(s3 >> 8) & 0xFF], kSBox[s0 & 0xFF]) ^ k[1], out + 4);
    StoreWord(Word(kSBox[s2 >> 24], kSBox[(s3 >> 16) & 0xFF], kSBox[(s0 >> 8) & 0xFF], kSBox[s1 & 0xFF]) ^ k[2], out + 8);
    StoreWord(Word(kSBox[s3 >> 24], kSBox[(s0 >> 16) & 0xFF], kSBox[(s1 >> 8) & 0xFF], kSBox[s2 & 0xFF]) ^ k[3], out + 12);
}

void DecryptBlock(const unsigned int* dk, const unsigned char* in, unsigned char* out)
{
    unsigned int s0 = LoadWord(in) ^ dk[0];
    unsigned int s1 = LoadWord(in + 4) ^ dk[1];
    unsigned int s2 = LoadWord(in + 8) ^ dk[2];
    unsigned int s3 = LoadWord(in + 12) ^ dk[3];
    for (int round = 1; round < kRounds; ++round)
    {
        const unsigned int* k = dk + 4 * round;
        const unsigned int t0 = kTd0[s0 >> 24] ^ kTd1[(s3 >> 16) & 0xFF] ^ kTd2[(s2 >> 8) & 0xFF] ^ kTd3[s1 & 0xFF] ^ k[0];
        const unsigned int t1 = kTd0[s1 >> 24] ^ kTd1[(s0 >> 16) & 0xFF] ^ kTd2[(s3 >> 8) & 0xFF] ^ kTd3[s2 & 0xFF] ^ k[1];
        const unsigned int t2 = kTd0[s2 >> 24] ^ kTd1[(s1 >> 16) & 0xFF] ^ kTd2[(s0 >> 8) & 0xFF] ^ kTd3[s3 & 0xFF] ^ k[2];
        const unsigned int t3 = kTd0[s3 >> 24] ^ kTd1[(s2 >> 16) & 0xFF] ^ kTd2[(s1 >> 8) & 0xFF] ^ kTd3[s0 & 0xFF] ^ k[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    const unsigned int* k = dk + 4 * kRounds;
    const ByteTable& b = kInverseSBox;
    StoreWord(Word(b[s0 >> 24], b[(s3 >> 16) & 0xFF], b[(s2 >> 8) & 0xFF], b[s1 & 0xFF]) ^ k[0], out);
    StoreWord(Word(b[s1 >> 24], b[(s0 >> 16) & 0xFF], b[(s3 >> 8) & 0xFF], b[s2 & 0xFF]) ^ k[1], out + 4);
    StoreWord(Word(b[s2 >> 24], b[(s1 >> 16) & 0xFF], b[(s0 >> 8) & 0xFF], b[s3 & 0xFF]) ^ k[2], out + 8);
    StoreWord(Word(b[s3 >> 24], b[(s2 >> 16) & 0xFF], b[(s1 >> 8) & 0xFF], b[s0 & 0xFF]) ^ k[3], out + 12);
}

// Only whole blocks are processed: a trailing partial block would be read past its end.
int WholeBlocks(int length)
{
    return length <= 0 ? 0 : length / kAesBlockSize;
}

void XorBlock(unsigned char* target, const unsigned char* other)
{
    for (int i = 0; i < kAesBlockSize; ++i)
        target[i] ^= other[i];
}
} // namespace AESLibLocal
} // namespace

void AesSetKey(_AesCtx_* context, int mode, void* key, void* initialisationVector)
{
    using namespace AESLibLocal;
    KeyExpansion(static_cast<unsigned char*>(key), context->m_encryptionRoundKeys);
    context->m_blockSize = kAesBlockSize;
    if (initialisationVector != nullptr)
        std::memcpy(context->m_chainingValue, initialisationVector, kAesBlockSize);
    else
        std::memset(context->m_chainingValue, 0, kAesBlockSize);
    if (mode > kDecryptionModeLimit)
        return;

    // Equivalent inverse cipher: round keys in reverse order, inner ones through InvMixColumns.
    const unsigned int* ek = context->m_encryptionRoundKeys;
    unsigned int* dk = context->m_decryptionRoundKeys;
    std::memcpy(dk, ek + 4 * kRounds, sizeof(unsigned int) * kKeyWords);
    std::memcpy(dk + 4 * kRounds, ek, sizeof(unsigned int) * kKeyWords);
    for (int round = 1; round < kRounds; ++round)
        InvMixColumnsDecKey(context->m_encryptionRoundKeys + 4 * (kRounds - round), dk + 4 * round);
}

void KeyExpansion(unsigned char* key, unsigned int* roundKeys)
{
    using namespace AESLibLocal;
    for (int i = 0; i < kKeyWords; ++i)
        roundKeys[i] = LoadWord(key + 4 * i);
    unsigned char roundConstant = 1;
    for (int i = kKeyWords; i < kAesRoundKeyWords; ++i)
    {
        unsigned int temp = roundKeys[i - 1];
        if (i % kKeyWords == 0)
        {
            temp = SubWord((temp << 8) | (temp >> 24)) ^ (static_cast<unsigned int>(roundConstant) << 24);
            roundConstant = Times2(roundConstant);
        }
        roundKeys[i] = roundKeys[i - kKeyWords] ^ temp;
    }
}

void InvMixColumnsDecKey(unsigned int* roundKey, unsigned int* decryptionRoundKey)
{
    using namespace AESLibLocal;
    // The inverse tables include InvSubBytes; substituting first cancels it.
    for (int i = 0; i < kKeyWords; ++i)
    {
        const unsigned int w = roundKey[i];
        decryptionRoundKey[i] = kTd0[kSBox[w >> 24]] ^ kTd1[kSBox[(w >> 16) & 0xFF]] ^
                                kTd2[kSBox[(w >> 8) & 0xFF]] ^ kTd3[kSBox[w & 0xFF]];
    }
}

void AesEncryptCBC(_AesCtx_* context, void* input, void* output, int length)
{
    using namespace AESLibLocal;
    const unsigned char* in = static_cast<const unsigned char*>(input);
    unsigned char* out = static_cast<unsigned char*>(output);
    const int blocks = WholeBlocks(length);
    for (int block = 0; block < blocks; ++block)
    {
        unsigned char buffer[kAesBlockSize];
        std::memcpy(buffer, in + block * kAesBlockSize, kAesBlockSize);
        XorBlock(buffer, context->m_chainingValue);
        EncryptBlock(context->m_encryptionRoundKeys, buffer, context->m_chainingValue);
        std::memcpy(out + block * kAesBlockSize, context->m_chainingValue, kAesBlockSize);
    }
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
    using namespace AESLibLocal;
    unsigned char* bytes = static_cast<unsigned char*>(data);
    const int blocks = WholeBlocks(length);
    for (int block = 0; block < blocks; ++block)
    {
        unsigned char* current = bytes + block * kAesBlockSize;
        unsigned char cipherText[kAesBlockSize];
        std::memcpy(cipherText, current, kAesBlockSize);
        DecryptBlock(context->m_decryptionRoundKeys, cipherText, current);
        XorBlock(current, context->m_chainingValue);
        std::memcpy(context->m_chainingValue, cipherText, kAesBlockSize);
    }
}

void AesDecryptCBC_Normal(_AesCtx_* context, void* input, void* output, int length)
{
    using namespace AESLibLocal;
    const unsigned char* in = static_cast<const unsigned char*>(input);
    unsigned char* out = static_cast<unsigned char*>(output);
    const int blocks = WholeBlocks(length);
    for (int block = 0; block < blocks; ++block)
    {
        const unsigned char* cipherText = in + block * kAesBlockSize;
        unsigned char* plainText = out + block * kAesBlockSize;
        DecryptBlock(context->m_decryptionRoundKeys, cipherText, plainText);
        XorBlock(plainText, context->m_chainingValue);
        std::memcpy(context->m_chainingValue, cipherText, kAesBlockSize);
    }
}

} // namespace AESLib
