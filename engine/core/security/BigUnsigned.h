#pragma once

#include "core/base/Types.h"

namespace Vantle
{
namespace Security
{

// Arbitrary-precision unsigned integer with schoolbook binary arithmetic, enough for
// occasional public-key operations. Invariant: the top block in use is not 0; zero has
// length 0. Each object owns its blocks; copies allocate.
class BigUnsigned
{
public:
    typedef u64 Block;

    BigUnsigned();
    BigUnsigned(unsigned short value);
    // A negative value gives zero.
    BigUnsigned(int value);
    BigUnsigned(const BigUnsigned& other);
    BigUnsigned& operator=(const BigUnsigned& other);
    ~BigUnsigned();

    // The value when it is below 65536, else 0.
    unsigned short toUnsignedShort() const;
    // -1, 0 or 1 as this is less than, equal to or greater than `other`.
    int compareTo(const BigUnsigned& other) const;

    // this = a + b; this may be an operand.
    void add(const BigUnsigned& a, const BigUnsigned& b);
    // this = a * b; this may be an operand.
    void multiply(const BigUnsigned& a, const BigUnsigned& b);
    // quotient = this / divisor and this = this mod divisor. Division by zero, or a dividend
    // with fewer blocks than the divisor, leaves this unchanged and sets quotient to 0.
    // `quotient` may not be this (nothing happens then).
    void divideWithRemainder(const BigUnsigned& divisor, BigUnsigned& quotient);
    // this = a shifted by n bits; a negative n shifts the other way.
    void bitShiftLeft(const BigUnsigned& a, int n);
    void bitShiftRight(const BigUnsigned& a, int n);

private:
    // Makes room for `capacity` blocks; the contents become undefined.
    void Allocate(u32 capacity);
    // Drops zero blocks at the top to restore the invariant.
    void Trim();
    void Swap(BigUnsigned& other);

    u32 m_capacity;
    u32 m_length;
    // Least significant first; owned.
    Block* m_blocks;
};

} // namespace Security
} // namespace Vantle
