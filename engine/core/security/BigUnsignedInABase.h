#pragma once

#include "core/base/Types.h"

namespace Vantle
{
namespace Security
{

class BigUnsigned;

// A BigUnsigned as a digit string in some base; converts to and from big-endian bytes
// (base 256). Invariant: no leading zero digits; zero has no digits.
class BigUnsignedInABase
{
public:
    typedef u16 Digit;
    typedef u16 Base;

    // From big-endian bytes, in base 256; leading zero bytes are dropped.
    BigUnsignedInABase(unsigned char const* bytes, unsigned int length);
    // Digits of `value` in `base`. A base below 2 has no digits and gives an empty number.
    BigUnsignedInABase(BigUnsigned const& value, unsigned short base);
    BigUnsignedInABase(const BigUnsignedInABase& other);
    BigUnsignedInABase& operator=(const BigUnsignedInABase& other);
    ~BigUnsignedInABase();

    operator BigUnsigned() const;

    // Writes the digits big-endian and returns their count. Returns 0 and writes nothing
    // when the output is null or too small, the base is not 256, or there are no digits.
    unsigned int read(unsigned char* output, unsigned int capacity) const;

private:
    // Appends a digit above the current most significant one, growing as needed.
    void PushDigit(Digit digit);

    u32 m_capacity;
    u32 m_length;
    // Least significant first; owned.
    Digit* m_digits;
    Base m_base;
};

} // namespace Security
} // namespace Vantle
