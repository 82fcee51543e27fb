/*
 * Computes modular powers on BigUnsigned values. The constructor turns the big-endian modulus and
 * exponent into numbers; Crypt does the same with its input, raises it to the exponent and writes
 * the result back as base-256 digits.
 */
#include "core/security/RSA.h"

#include "core/security/BigUnsignedInABase.h"

namespace Vantle
{
namespace Security
{

namespace
{
namespace RSALocal
{
const unsigned short kByteBase = 256;
} // namespace RSALocal
} // namespace

RSA::RSA(unsigned char const* modulus, unsigned int modulusLength, unsigned char const* exponent,
         unsigned int exponentLength)
    : m_modulus(BigUnsignedInABase(modulus, modulusLength))
    , m_exponent(BigUnsignedInABase(exponent, exponentLength))
{
}

unsigned int RSA::Crypt(unsigned char const* input, unsigned int inputLength, unsigned char* output,
                        unsigned int capacity) const
{
    const BigUnsigned zero;
    const BigUnsigned one(1);
    const BigUnsigned two(2);
    // Reduction by a zero modulus does nothing, so the powers would grow without bound.
    if (m_modulus.compareTo(zero) == 0)
        return 0;

    BigUnsigned x = BigUnsignedInABase(input, inputLength);
    BigUnsigned result(one);
    BigUnsigned exponent(m_exponent);
    BigUnsigned quotient;

    // Square-and-multiply over the exponent's bits, least significant first.
    while (exponent.compareTo(zero) > 0)
    {
        // The division replaces its dividend with the remainder, so a copy is used to keep the
        // exponent.
        BigUnsigned lowBit(exponent);
        lowBit.divideWithRemainder(two, quotient);
        if (lowBit.compareTo(one) == 0)
        {
            result.multiply(result, x);
            result.divideWithRemainder(m_modulus, quotient);
        }
        exponent.bitShiftRight(exponent, 1);
        x.multiply(x, x);
        // Reducing after each product keeps the operands below the modulus. With exponent 5,
        // binary 101, the first and third passes multiply the result, giving x * x^4.
        x.divideWithRemainder(m_modulus, quotient);
    }

    return BigUnsignedInABase(result, RSALocal::kByteBase).read(output, capacity);
}

} // namespace Security
} // namespace Vantle
