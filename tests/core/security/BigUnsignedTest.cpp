/*
 * Compares big-number arithmetic with libcrypto's and pins down the edge cases: shared operands,
 * division by zero, negative shifts and reading into small buffers. Operands start as big-endian
 * bytes, which FromBytes turns into numbers through base 256 digits; the ToBytes overloads bring
 * both libraries' results back to bytes without leading zeros, so that plain vector comparison
 * works. Reference holds the libcrypto side of one operand pair. Random operands come from fixed
 * seeds, so a failure can be repeated.
 */
#include "core/security/BigUnsigned.h"
#include "core/security/BigUnsignedInABase.h"

#include <gtest/gtest.h>
#include <openssl/bn.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace BigUnsignedTestLocal
{

using Vantle::Security::BigUnsigned;
using Vantle::Security::BigUnsignedInABase;

BigUnsigned FromBytes(const std::vector<unsigned char>& bytes)
{
    // The digits object is converted to a BigUnsigned by the return statement.
    return BigUnsignedInABase(bytes.data(), static_cast<unsigned int>(bytes.size()));
}

// Big-endian bytes without leading zeros; empty for zero.
std::vector<unsigned char> ToBytes(const BigUnsigned& value)
{
    // read() returns 0 when the buffer is too small, which would look like the number zero here.
    // The longest value in these tests is a product of two 200-byte numbers, at most 400 bytes, so
    // 1024 leaves ample room.
    std::vector<unsigned char> bytes(1024);
    const unsigned int count = BigUnsignedInABase(value, 256).read(bytes.data(), static_cast<unsigned int>(bytes.size()));
    bytes.resize(count);
    return bytes;
}

std::vector<unsigned char> ToBytes(const BIGNUM* value)
{
    // BN_num_bytes gives 0 for zero, so zero becomes an empty vector, as in the overload above.
    std::vector<unsigned char> bytes(static_cast<size_t>(BN_num_bytes(value)));
    BN_bn2bin(value, bytes.data());
    return bytes;
}

std::vector<unsigned char> RandomBytes(std::mt19937& random, size_t length)
{
    std::vector<unsigned char> bytes(length);
    for (auto& b : bytes)
        b = static_cast<unsigned char>(random());
    return bytes;
}

// Reference results from libcrypto's big numbers.
struct Reference
{
    // The object owns the five libcrypto allocations through plain pointers and frees them in its
    // destructor. Do not copy one: both copies would free the same memory.
    Reference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
        : m_a(BN_bin2bn(a.data(), static_cast<int>(a.size()), nullptr))
        , m_b(BN_bin2bn(b.data(), static_cast<int>(b.size()), nullptr))
        , m_result(BN_new())
        , m_remainder(BN_new())
        , m_context(BN_CTX_new())
    {
    }
    ~Reference()
    {
        BN_free(m_a);
        BN_free(m_b);
        BN_free(m_result);
        BN_free(m_remainder);
        BN_CTX_free(m_context);
    }
    std::vector<unsigned char> Sum()
    {
        // m_result is shared by the operations, and each of them copies it out to bytes before
        // returning, so they may be called in any order.
        BN_add(m_result, m_a, m_b);
        return ToBytes(m_result);
    }
    std::vector<unsigned char> Product()
    {
        BN_mul(m_result, m_a, m_b, m_context);
        return ToBytes(m_result);
    }
    void Divide(std::vector<unsigned char>& quotient, std::vector<unsigned char>& remainder)
    {
        // One call yields both values, with the quotient rounded down for these non-negative
        // operands.
        BN_div(m_result, m_remainder, m_a, m_b, m_context);
        quotient = ToBytes(m_result);
        remainder = ToBytes(m_remainder);
    }

    BIGNUM* m_a;
    BIGNUM* m_b;
    BIGNUM* m_result;
    BIGNUM* m_remainder;
    BN_CTX* m_context;
};

} // namespace BigUnsignedTestLocal

TEST(BigUnsigned, SmallValuesAndToUnsignedShort)
{
    using Vantle::Security::BigUnsigned;
    // A negative int becomes zero instead of wrapping round to a huge number.
    EXPECT_EQ(BigUnsigned(-5).compareTo(BigUnsigned(0)), 0);
    EXPECT_EQ(BigUnsigned(static_cast<unsigned short>(0)).compareTo(BigUnsigned()), 0);
    // A value above 65535 gives 0 and not its low 16 bits, which would be 70000 - 65536 = 4464.
    EXPECT_EQ(BigUnsigned(70000).toUnsignedShort(), 0);
    EXPECT_EQ(BigUnsigned(65535).toUnsignedShort(), 65535);
    EXPECT_EQ(BigUnsigned(static_cast<unsigned short>(65535)).toUnsignedShort(), 65535);
    EXPECT_EQ(BigUnsigned(1234).toUnsignedShort(), 1234);

    BigUnsigned big;
    big.bitShiftLeft(BigUnsigned(1), 64);
    EXPECT_EQ(big.toUnsignedShort(), 0);
    EXPECT_EQ(BigUnsigned(3).compareTo(BigUnsigned(5)), -1);
    EXPECT_EQ(big.compareTo(BigUnsigned(5)), 1);
    EXPECT_EQ(BigUnsigned(5).compareTo(big), -1);
}

TEST(BigUnsigned, ArithmeticMatchesLibcryptoOnRandomOperands)
{
    using namespace BigUnsignedTestLocal;
    std::mt19937 random(1234);
    // The lengths sit just below, on and above multiples of 8 bytes, where a number gains another
    // 64-bit block. All 121 ordered pairs are tried.
    const size_t lengths[] = {1, 7, 8, 9, 16, 63, 64, 65, 128, 129, 200};
    for (size_t lengthA : lengths)
    {
        for (size_t lengthB : lengths)
        {
            auto bytesA = RandomBytes(random, lengthA);
            auto bytesB = RandomBytes(random, lengthB);
            // Runs of all-ones blocks exercise carries and borrows across block edges.
            if (lengthA > 16)
                std::fill(bytesA.begin() + 1, bytesA.begin() + 16, 0xFF);
            // A non-zero first byte makes the stated length the real one. The block counts and the
            // comparison with bytesA further down rely on this, and it also keeps the divisor from
            // being zero.
            bytesA[0] |= 1;
            bytesB[0] |= 1;
            Reference reference(bytesA, bytesB);
            const BigUnsigned a = FromBytes(bytesA);
            const BigUnsigned b = FromBytes(bytesB);
            SCOPED_TRACE(std::to_string(lengthA) + " by " + std::to_string(lengthB) + " bytes");

            BigUnsigned sum;
            sum.add(a, b);
            EXPECT_EQ(ToBytes(sum), reference.Sum());

            BigUnsigned product;
            product.multiply(a, b);
            EXPECT_EQ(ToBytes(product), reference.Product());

            BigUnsigned remainder(a);
            // Starts with a value that must be overwritten, so a quotient left untouched is
            // noticed.
            BigUnsigned quotient(77);
            remainder.divideWithRemainder(b, quotient);
            std::vector<unsigned char> expectedQuotient;
            std::vector<unsigned char> expectedRemainder;
            reference.Divide(expectedQuotient, expectedRemainder);
            // Counts 8-byte blocks, rounded up: 7 bytes make 1 block and 9 bytes make 2, so 7 by 9
            // takes this branch. A smaller dividend with the same number of blocks, such as 1 byte
            // by 7, goes through the other branch and must still agree with libcrypto.
            if ((lengthA + 7) / 8 < (lengthB + 7) / 8)
            {
                // Fewer blocks than the divisor: left as it is, quotient zero.
                EXPECT_EQ(ToBytes(remainder), bytesA);
                EXPECT_TRUE(ToBytes(quotient).empty());
            }
            else
            {
                EXPECT_EQ(ToBytes(quotient), expectedQuotient);
                EXPECT_EQ(ToBytes(remainder), expectedRemainder);
            }
        }
    }
}

TEST(BigUnsigned, OperandsMayBeTheResult)
{
    using namespace BigUnsignedTestLocal;
    std::mt19937 random(99);
    const auto bytes = RandomBytes(random, 70);
    const BigUnsigned original = FromBytes(bytes);

    BigUnsigned doubled(original);
    // All three roles fall on one object, so writing the sum must not spoil digits that are still
    // to be read. The expected value comes from a shift, which is the same as doubling.
    doubled.add(doubled, doubled);
    BigUnsigned expectedDoubled;
    expectedDoubled.bitShiftLeft(original, 1);
    EXPECT_EQ(doubled.compareTo(expectedDoubled), 0);

    BigUnsigned squared(original);
    squared.multiply(squared, squared);
    BigUnsigned expectedSquared;
    expectedSquared.multiply(original, original);
    EXPECT_EQ(squared.compareTo(expectedSquared), 0);

    // Dividing a number by itself: quotient 1, remainder 0.
    BigUnsigned self(original);
    BigUnsigned quotient;
    // The remainder replaces the dividend, which is the divisor as well, so the divisor's digits
    // must outlast that write.
    self.divideWithRemainder(self, quotient);
    EXPECT_EQ(self.compareTo(BigUnsigned(0)), 0);
    EXPECT_EQ(quotient.compareTo(BigUnsigned(1)), 0);

    // The divisor object may also be the quotient object.
    BigUnsigned dividend(100);
    BigUnsigned divisorAndQuotient(7);
    // 100 = 7 * 14 + 2: the remainder lands in dividend and 14 replaces the 7.
    dividend.divideWithRemainder(divisorAndQuotient, divisorAndQuotient);
    EXPECT_EQ(dividend.toUnsignedShort(), 2);
    EXPECT_EQ(divisorAndQuotient.toUnsignedShort(), 14);

    // The quotient may not be the dividend: nothing happens.
    BigUnsigned same(100);
    // Remainder and quotient would need the same object here. A division would have left 2 or 14,
    // so 100 shows that it was not carried out.
    same.divideWithRemainder(BigUnsigned(7), same);
    EXPECT_EQ(same.toUnsignedShort(), 100);
}

TEST(BigUnsigned, DivisionByZeroLeavesDividendAndZeroesQuotient)
{
    using Vantle::Security::BigUnsigned;
    BigUnsigned dividend(12345);
    BigUnsigned quotient(99);
    // There is no exception or error result; a caller has to test the divisor itself to tell this
    // from a real quotient of zero.
    dividend.divideWithRemainder(BigUnsigned(0), quotient);
    EXPECT_EQ(dividend.toUnsignedShort(), 12345);
    EXPECT_EQ(quotient.compareTo(BigUnsigned(0)), 0);
}

TEST(BigUnsigned, ShiftsMoveBitsEitherWay)
{
    using namespace BigUnsignedTestLocal;
    struct Case
    {
        int shift;
        const char* expected; // of 0x0123456789abcdef0f shifted left by `shift`
    };
    std::vector<unsigned char> bytes = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef, 0x0f};
    const BigUnsigned value = FromBytes(bytes);
    // The value has 65 significant bits, as its ninth byte from the right is 01. A shift of -64
    // therefore leaves 1, and -65 leaves nothing. The shift by 68 combines a whole 64-bit block
    // with 4 more bits.
    const Case cases[] = {
        {0, "0123456789abcdef0f"},       {4, "123456789abcdef0f0"},  {64, "0123456789abcdef0f0000000000000000"},
        {68, "123456789abcdef0f00000000000000000"}, {-4, "0123456789abcdef0"}, {-8, "0123456789abcdef"},
        {-64, "01"},                     {-65, ""},                  {-200, ""},
    };
    for (const auto& c : cases)
    {
        BigUnsigned left;
        left.bitShiftLeft(value, c.shift);
        BigUnsigned right;
        // A left shift by n and a right shift by -n must agree, so each row tests both functions
        // with both signs.
        right.bitShiftRight(value, -c.shift);
        std::string hex;
        char pair[3];
        for (unsigned char b : ToBytes(left))
        {
            std::snprintf(pair, sizeof(pair), "%02x", b);
            hex += pair;
        }
        // Compared as hexadecimal digits without leading zeros.
        std::string expected = c.expected;
        // ToBytes gives whole bytes, while a shift by 4 moves half a byte, so the zeros in front
        // can differ. Text made up of zeros only, or empty text, becomes empty on both sides,
        // which is how zero compares equal.
        expected.erase(0, expected.find_first_not_of('0') == std::string::npos ? expected.size()
                                                                                : expected.find_first_not_of('0'));
        hex.erase(0, hex.find_first_not_of('0') == std::string::npos ? hex.size() : hex.find_first_not_of('0'));
        EXPECT_EQ(hex, expected) << "shift " << c.shift;
        EXPECT_EQ(left.compareTo(right), 0) << "shift " << c.shift;
    }
}

TEST(BigUnsignedInABase, BytesRoundTripDropLeadingZerosAndReadRespectsCapacity)
{
    using namespace BigUnsignedTestLocal;
    const std::vector<unsigned char> bytes = {0x00, 0x00, 0x12, 0x00, 0x34};
    const BigUnsignedInABase digits(bytes.data(), static_cast<unsigned int>(bytes.size()));
    unsigned char out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    // Without its two leading zeros the number needs 3 bytes. A capacity of 2 gets nothing at all,
    // not a shortened number.
    EXPECT_EQ(digits.read(out, 2), 0u);
    EXPECT_EQ(out[0], 0xEE);
    EXPECT_EQ(digits.read(nullptr, 4), 0u);
    ASSERT_EQ(digits.read(out, 4), 3u);
    EXPECT_EQ(out[0], 0x12);
    EXPECT_EQ(out[1], 0x00);
    EXPECT_EQ(out[2], 0x34);
    EXPECT_EQ(out[3], 0xEE);

    // Converts the digits back to a number; reading it out again must not bring the leading zeros
    // back.
    const BigUnsigned value = digits;
    EXPECT_EQ(ToBytes(value), std::vector<unsigned char>({0x12, 0x00, 0x34}));

    // Other bases convert and come back, but only base 256 can be read out as bytes.
    const BigUnsignedInABase decimal(value, 10);
    EXPECT_EQ(decimal.read(out, 4), 0u);
    EXPECT_EQ(BigUnsigned(decimal).compareTo(value), 0);

    const BigUnsignedInABase zero(BigUnsigned(0), 256);
    // Zero has no digits, so its result looks the same as that of a refused read.
    EXPECT_EQ(zero.read(out, 4), 0u);
    const std::vector<unsigned char> zeros = {0, 0};
    EXPECT_EQ(BigUnsigned(BigUnsignedInABase(zeros.data(), 2)).compareTo(BigUnsigned(0)), 0);
    // No number can be written with base 1; the conversion ends up as zero.
    EXPECT_EQ(BigUnsigned(BigUnsignedInABase(value, 1)).compareTo(BigUnsigned(0)), 0);
}
