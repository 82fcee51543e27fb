/*
 * Converts between BigUnsigned values and digit arrays in a chosen base, with base 256 serving as
 * the byte form. Digits are stored least significant first, so the byte constructor and read both
 * reverse the order of the bytes. Bytes become a number through the first constructor and the
 * conversion operator; a number becomes bytes through the dividing constructor and read.
 */
#include "core/security/BigUnsignedInABase.h"

#include "core/security/BigUnsigned.h"

#include <algorithm>
#include <cstring>

namespace Vantle
{
namespace Security
{

namespace
{
namespace BigUnsignedInABaseLocal
{
const unsigned short kByteBase = 256;
const unsigned short kSmallestBase = 2;
const u32 kInitialCapacity = 16;
} // namespace BigUnsignedInABaseLocal
} // namespace

BigUnsignedInABase::BigUnsignedInABase(unsigned char const* bytes, unsigned int length)
    : m_capacity(0)
    , m_length(0)
    , m_digits(nullptr)
    , m_base(BigUnsignedInABaseLocal::kByteBase)
{
    unsigned int first = 0;
    while (first < length && bytes[first] == 0)
        ++first;
    if (first == length)
        return;
    // At least one non-zero byte remains here, so the top digit is not 0. For example, bytes 00 01
    // 02 give first = 1, two digits, and the array {2, 1}.
    m_capacity = length - first;
    m_length = m_capacity;
    m_digits = new Digit[m_capacity];
    for (u32 i = 0; i < m_length; ++i)
        m_digits[i] = bytes[length - 1 - i];
}

BigUnsignedInABase::BigUnsignedInABase(BigUnsigned const& value, unsigned short base)
    : m_capacity(0)
    , m_length(0)
    , m_digits(nullptr)
    , m_base(base)
{
    // Base 0 or 1 would never finish dividing.
    if (base < BigUnsignedInABaseLocal::kSmallestBase)
        return;
    const BigUnsigned zero;
    const BigUnsigned divisor(base);
    BigUnsigned rest(value);
    BigUnsigned quotient;
    // Each division leaves the next digit, lowest first, as the remainder. In base 256 the value
    // 258 pushes 2, then its quotient 1 pushes 1, and the quotient 0 ends the loop. A value of
    // zero pushes nothing.
    while (rest.compareTo(zero) != 0)
    {
        rest.divideWithRemainder(divisor, quotient);
        PushDigit(rest.toUnsignedShort());
        rest = quotient;
    }
}

BigUnsignedInABase::BigUnsignedInABase(const BigUnsignedInABase& other)
    : m_capacity(other.m_length)
    , m_length(other.m_length)
    , m_digits(other.m_length != 0 ? new Digit[other.m_length] : nullptr)
    , m_base(other.m_base)
{
    if (m_length != 0)
        std::memcpy(m_digits, other.m_digits, sizeof(Digit) * m_length);
}

BigUnsignedInABase& BigUnsignedInABase::operator=(const BigUnsignedInABase& other)
{
    if (this == &other)
        return *this;
    // The copy allocates before this object changes, so a throwing allocation leaves it intact.
    // After the swaps, the copy's destructor frees the old digits.
    BigUnsignedInABase copy(other);
    std::swap(m_capacity, copy.m_capacity);
    std::swap(m_length, copy.m_length);
    std::swap(m_digits, copy.m_digits);
    std::swap(m_base, copy.m_base);
    return *this;
}

BigUnsignedInABase::~BigUnsignedInABase()
{
    delete[] m_digits;
}

void BigUnsignedInABase::PushDigit(Digit digit)
{
    if (m_length == m_capacity)
    {
        // The capacity goes from 0 to 16, then 32, 64 and so on. The lower limit is needed because
        // doubling 0 would give no room.
        const u32 capacity = std::max(BigUnsignedInABaseLocal::kInitialCapacity, m_capacity * 2);
        Digit* digits = new Digit[capacity];
        if (m_length != 0)
            std::memcpy(digits, m_digits, sizeof(Digit) * m_length);
        delete[] m_digits;
        m_digits = digits;
        m_capacity = capacity;
    }
    m_digits[m_length++] = digit;
}

BigUnsignedInABase::operator BigUnsigned() const
{
    // Horner's rule from the most significant digit.
    const BigUnsigned base(m_base);
    BigUnsigned value;
    for (u32 i = m_length; i-- > 0;)
    {
        value.multiply(value, base);
        value.add(value, BigUnsigned(m_digits[i]));
    }
    return value;
}

unsigned int BigUnsignedInABase::read(unsigned char* output, unsigned int capacity) const
{
    if (output == nullptr || capacity < m_length || m_base != BigUnsignedInABaseLocal::kByteBase ||
        m_length == 0)
        return 0;
    for (u32 i = 0; i < m_length; ++i)
        output[i] = static_cast<unsigned char>(m_digits[m_length - 1 - i]);
    return m_length;
}

} // namespace Security
} // namespace Vantle
