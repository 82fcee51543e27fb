/*
 * Arithmetic on non-negative integers held as arrays of 64-bit blocks, lowest block first. Zero
 * has length 0, and results are trimmed so that the top block is not zero, which comparison relies
 * on. Results are built in temporaries and swapped in, so an operand may be the target, and the
 * temporary then frees the old array. Addition, multiplication and left shift share one
 * shifted-add routine; division works bit by bit and leaves the remainder in the dividend object.
 */
#include "core/security/BigUnsigned.h"

#include <climits>
#include <cstring>
#include <utility>

namespace Vantle
{
namespace Security
{

namespace
{
namespace BigUnsignedLocal
{
const u32 kBlockBits = 64;
const u32 kMaxUnsignedShort = 0xFFFF;

typedef BigUnsigned::Block Block;

// The bit must lie within the array; bit 70 is bit 6 of block 1.
bool TestBit(const Block* blocks, u32 bit)
{
    return ((blocks[bit / kBlockBits] >> (bit % kBlockBits)) & 1) != 0;
}

// target[0..length] += source << (blockOffset blocks + bitOffset bits); target must have room.
void AddShifted(Block* target, u32 targetLength, const Block* source, u32 sourceLength, u32 blockOffset,
                u32 bitOffset)
{
    Block carry = 0;
    Block previous = 0;
    u32 i = 0;
    // Runs one step past the source to store the bits shifted out of its top block, so target
    // needs at least blockOffset + sourceLength + 1 blocks.
    for (; i <= sourceLength; ++i)
    {
        const Block current = i < sourceLength ? source[i] : 0;
        // Offset 0 is handled apart because shifting a 64-bit value by 64 is undefined.
        const Block shifted = bitOffset == 0 ? current : (current << bitOffset) | (previous >> (kBlockBits - bitOffset));
        previous = current;
        Block& slot = target[blockOffset + i];
        const Block sum = slot + shifted;
        // Unsigned addition wraps, so a sum below an operand means a carry. At most one of the two
        // additions can carry: a wrapped sum is at most 2^64 - 2, and adding 1 to that cannot
        // wrap.
        const Block carryOut = (sum < slot ? 1 : 0);
        slot = sum + carry;
        carry = carryOut + (slot < sum ? 1 : 0);
    }
    // A block of all ones turns to 0 and passes the carry on; any other block absorbs it.
    for (u32 k = blockOffset + i; carry != 0 && k < targetLength; ++k)
    {
        target[k] += carry;
        carry = target[k] == 0 ? 1 : 0;
    }
}

// Compares a and b, each given with `length` blocks (leading zeros allowed).
int CompareBlocks(const Block* a, const Block* b, u32 length)
{
    // Starts at the most significant block, where the first difference decides.
    for (u32 i = length; i-- > 0;)
    {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

// a -= b over `length` blocks; requires a >= b.
void SubtractBlocks(Block* a, const Block* b, u32 length)
{
    Block borrow = 0;
    for (u32 i = 0; i < length; ++i)
    {
        const Block difference = a[i] - b[i];
        // A wrapped difference is larger than the minuend: 3 - 5 gives 2^64 - 2, so the next block
        // pays 1.
        const Block borrowOut = (difference > a[i] ? 1 : 0);
        a[i] = difference - borrow;
        borrow = borrowOut + (a[i] > difference ? 1 : 0);
    }
}

// a = (a << 1) | lowBit over `length` blocks.
void ShiftLeftOneBit(Block* a, u32 length, bool lowBit)
{
    Block carry = lowBit ? 1 : 0;
    for (u32 i = 0; i < length; ++i)
    {
        // The top bit is saved before the shift drops it. The bit leaving the last block is lost,
        // so callers keep a spare block on top.
        const Block next = a[i] >> (kBlockBits - 1);
        a[i] = (a[i] << 1) | carry;
        carry = next;
    }
}
} // namespace BigUnsignedLocal
} // namespace

BigUnsigned::BigUnsigned()
    : m_capacity(0)
    , m_length(0)
    , m_blocks(nullptr)
{
}

BigUnsigned::BigUnsigned(unsigned short value)
    : BigUnsigned()
{
    if (value == 0)
        return;
    Allocate(1);
    m_blocks[0] = value;
    m_length = 1;
}

BigUnsigned::BigUnsigned(int value)
    : BigUnsigned()
{
    // Negative values cannot be represented and become zero.
    if (value <= 0)
        return;
    Allocate(1);
    m_blocks[0] = static_cast<Block>(value);
    m_length = 1;
}

BigUnsigned::BigUnsigned(const BigUnsigned& other)
    : BigUnsigned()
{
    if (other.m_length == 0)
        return;
    Allocate(other.m_length);
    std::memcpy(m_blocks, other.m_blocks, sizeof(Block) * other.m_length);
    m_length = other.m_length;
}

BigUnsigned& BigUnsigned::operator=(const BigUnsigned& other)
{
    if (this != &other)
    {
        // The copy is made first, so this object keeps its value if the allocation throws.
        BigUnsigned copy(other);
        Swap(copy);
    }
    return *this;
}

BigUnsigned::~BigUnsigned()
{
    delete[] m_blocks;
}

// Grows only, and discards the old contents. New blocks are uninitialised and m_length is
// untouched, so the caller must fill the blocks and set the length.
void BigUnsigned::Allocate(u32 capacity)
{
    if (capacity <= m_capacity)
        return;
    delete[] m_blocks;
    m_blocks = new Block[capacity];
    m_capacity = capacity;
}

// Restores the rule that the top block is not zero; without it, equal numbers could differ in
// length and compare as unequal.
void BigUnsigned::Trim()
{
    while (m_length > 0 && m_blocks[m_length - 1] == 0)
        --m_length;
}

void BigUnsigned::Swap(BigUnsigned& other)
{
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_length, other.m_length);
    std::swap(m_blocks, other.m_blocks);
}

unsigned short BigUnsigned::toUnsignedShort() const
{
    // Zero has length 0 and gives 0, but so does a value above 65535; the result alone does not
    // tell them apart.
    if (m_length != 1 || m_blocks[0] > BigUnsignedLocal::kMaxUnsignedShort)
        return 0;
    return static_cast<unsigned short>(m_blocks[0]);
}

int BigUnsigned::compareTo(const BigUnsigned& other) const
{
    if (m_length != other.m_length)
        return m_length < other.m_length ? -1 : 1;
    return BigUnsignedLocal::CompareBlocks(m_blocks, other.m_blocks, m_length);
}

void BigUnsigned::add(const BigUnsigned& a, const BigUnsigned& b)
{
    const BigUnsigned& longer = a.m_length >= b.m_length ? a : b;
    const BigUnsigned& shorter = a.m_length >= b.m_length ? b : a;
    // Built in a temporary so that this may be an operand.
    BigUnsigned sum;
    // The extra block takes the final carry: 2^64 - 1 plus 1 gives the blocks 0 and 1.
    sum.Allocate(longer.m_length + 1);
    sum.m_length = longer.m_length + 1;
    if (longer.m_length != 0)
        std::memcpy(sum.m_blocks, longer.m_blocks, sizeof(Block) * longer.m_length);
    sum.m_blocks[longer.m_length] = 0;
    BigUnsignedLocal::AddShifted(sum.m_blocks, sum.m_length, shorter.m_blocks, shorter.m_length, 0, 0);
    sum.Trim();
    Swap(sum);
}

void BigUnsigned::multiply(const BigUnsigned& a, const BigUnsigned& b)
{
    using namespace BigUnsignedLocal;
    BigUnsigned product;
    if (a.m_length != 0 && b.m_length != 0)
    {
        product.Allocate(a.m_length + b.m_length + 1);
        product.m_length = a.m_length + b.m_length + 1;
        std::memset(product.m_blocks, 0, sizeof(Block) * product.m_length);
        // One shifted copy of a for every set bit of b.
        for (u32 bit = 0; bit < b.m_length * kBlockBits; ++bit)
        {
            // For a = 5 and b = 6, bits 1 and 2 of b are set, so 10 and 20 are added to make 30.
            if (TestBit(b.m_blocks, bit))
                AddShifted(product.m_blocks, product.m_length, a.m_blocks, a.m_length, bit / kBlockBits,
                           bit % kBlockBits);
        }
        product.Trim();
    }
    Swap(product);
}

void BigUnsigned::divideWithRemainder(const BigUnsigned& divisor, BigUnsigned& quotient)
{
    using namespace BigUnsignedLocal;
    if (&quotient == this)
        return;
    // A zero divisor is handled like a dividend with fewer blocks than the divisor: the quotient
    // is 0 and this object stays unchanged.
    if (divisor.m_length == 0 || m_length < divisor.m_length)
    {
        quotient = BigUnsigned();
        return;
    }
    // The divisor may be this or the quotient object, both of which change below.
    const BigUnsigned b(divisor);

    // Long division one bit at a time: the running remainder gets the next dividend bit,
    // and the divisor is subtracted whenever it fits.
    const u32 workLength = b.m_length + 1;
    // The remainder is below the divisor before each shift, so doubling it needs at most one bit
    // more than the divisor's blocks; the spare block holds that bit.
    BigUnsigned remainder;
    remainder.Allocate(workLength);
    remainder.m_length = workLength;
    std::memset(remainder.m_blocks, 0, sizeof(Block) * workLength);
    BigUnsigned divisorWork;
    divisorWork.Allocate(workLength);
    divisorWork.m_length = workLength;
    std::memcpy(divisorWork.m_blocks, b.m_blocks, sizeof(Block) * b.m_length);
    divisorWork.m_blocks[b.m_length] = 0;
    BigUnsigned result;
    result.Allocate(m_length);
    result.m_length = m_length;
    std::memset(result.m_blocks, 0, sizeof(Block) * m_length);

    for (u32 bit = m_length * kBlockBits; bit-- > 0;)
    {
        // For 13 / 3 the bits 1, 1, 0, 1 give remainders 1, 3, 0, 1. The 3 is reduced to 0 and
        // sets quotient bit 2, so the result is 4 remainder 1.
        ShiftLeftOneBit(remainder.m_blocks, workLength, TestBit(m_blocks, bit));
        if (CompareBlocks(remainder.m_blocks, divisorWork.m_blocks, workLength) >= 0)
        {
            SubtractBlocks(remainder.m_blocks, divisorWork.m_blocks, workLength);
            result.m_blocks[bit / kBlockBits] |= Block(1) << (bit % kBlockBits);
        }
    }
    remainder.Trim();
    result.Trim();
    // This object may change only now, since the loop above read its blocks as the dividend.
    Swap(remainder);
    quotient.Swap(result);
}

void BigUnsigned::bitShiftLeft(const BigUnsigned& a, int n)
{
    using namespace BigUnsignedLocal;
    if (n < 0)
    {
        // -INT_MIN does not exist; any shift that large empties the number anyway.
        bitShiftRight(a, n == INT_MIN ? INT_MAX : -n);
        return;
    }
    BigUnsigned shifted;
    if (a.m_length != 0)
    {
        // A shift by 70 moves the number up one whole block and 6 bits.
        const u32 blockOffset = static_cast<u32>(n) / kBlockBits;
        shifted.Allocate(a.m_length + blockOffset + 1);
        shifted.m_length = a.m_length + blockOffset + 1;
        std::memset(shifted.m_blocks, 0, sizeof(Block) * shifted.m_length);
        AddShifted(shifted.m_blocks, shifted.m_length, a.m_blocks, a.m_length, blockOffset,
                   static_cast<u32>(n) % kBlockBits);
        shifted.Trim();
    }
    Swap(shifted);
}

void BigUnsigned::bitShiftRight(const BigUnsigned& a, int n)
{
    using namespace BigUnsignedLocal;
    if (n < 0)
    {
        bitShiftLeft(a, n == INT_MIN ? INT_MAX : -n);
        return;
    }
    const u32 blockOffset = static_cast<u32>(n) / kBlockBits;
    const u32 bitOffset = static_cast<u32>(n) % kBlockBits;
    BigUnsigned shifted;
    // When the shift passes every block, the result stays empty, which is zero.
    if (a.m_length > blockOffset)
    {
        const u32 length = a.m_length - blockOffset;
        shifted.Allocate(length);
        shifted.m_length = length;
        for (u32 i = 0; i < length; ++i)
        {
            const Block low = a.m_blocks[i + blockOffset];
            // The low bits of the next block fill the top of this one: the blocks 0x10 and 0x3
            // shifted by 4 give 0x3000000000000001 and 0, and the 0 is trimmed.
            const Block high = i + 1 < length ? a.m_blocks[i + blockOffset + 1] : 0;
            shifted.m_blocks[i] = bitOffset == 0 ? low : (low >> bitOffset) | (high << (kBlockBits - bitOffset));
        }
        shifted.Trim();
    }
    Swap(shifted);
}

} // namespace Security
} // namespace Vantle
