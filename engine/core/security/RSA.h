#pragma once

#include "core/security/BigUnsigned.h"

namespace Vantle
{
namespace Security
{

// Raw RSA with a public key: no padding scheme is applied or checked.
class RSA
{
public:
    // Modulus and exponent as big-endian bytes.
    RSA(unsigned char const* modulus, unsigned int modulusLength, unsigned char const* exponent,
        unsigned int exponentLength);

    // output = input ^ exponent mod modulus, the input read as a big-endian number. Writes the
    // result big-endian from the first output byte without leading zero bytes and returns its
    // byte count; returns 0, writing nothing, when the result is zero or does not fit.
    unsigned int Crypt(unsigned char const* input, unsigned int inputLength, unsigned char* output,
                       unsigned int capacity) const;

private:
    BigUnsigned m_modulus;
    BigUnsigned m_exponent;
};

} // namespace Security
} // namespace Vantle
