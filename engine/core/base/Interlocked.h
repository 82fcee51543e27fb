#pragma once

#include "core/base/Types.h"

namespace Vantle
{

/// Atomic operations on caller-owned 32-bit words and pointers. Every operation is a full,
/// sequentially consistent barrier. Compare-and-swap takes (target, new value, expected value)
/// and returns the value the target held before; the exchange happened exactly when that equals
/// the expected value.
class Interlocked
{
public:
    /// Adds 1 and returns the new value.
    static unsigned int Increment(unsigned int volatile* target)
    {
        return __atomic_add_fetch(target, 1u, __ATOMIC_SEQ_CST);
    }

    /// Subtracts 1 and returns the new value.
    static unsigned int Decrement(unsigned int volatile* target)
    {
        return __atomic_sub_fetch(target, 1u, __ATOMIC_SEQ_CST);
    }

    /// Subtracts 1 and returns the new value.
    static int Decrement(int volatile* target)
    {
        return __atomic_sub_fetch(target, 1, __ATOMIC_SEQ_CST);
    }

    /// Stores the value and returns the one it replaced.
    static unsigned int Swap(unsigned int volatile* target, unsigned int value)
    {
        return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
    }

    /// Stores the pointer and returns the one it replaced.
    static void* Swap(void* volatile* target, void* value)
    {
        return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
    }

    static unsigned int CAS(unsigned int volatile* target, unsigned int newValue, unsigned int expected)
    {
        // A strong exchange: a differing value returns at once, a lost reservation retries inside.
        __atomic_compare_exchange_n(target, &expected, newValue, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
        return expected;
    }

    static int CAS(int volatile* target, int newValue, int expected)
    {
        __atomic_compare_exchange_n(target, &expected, newValue, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
        return expected;
    }

    static void* CAS(void* volatile* target, void* newValue, void* expected)
    {
        __atomic_compare_exchange_n(target, &expected, newValue, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
        return expected;
    }
};

} // namespace Vantle

/// Atomic exchange; returns the old value.
inline unsigned int SafeSwap(unsigned int volatile& target, unsigned int value)
{
    return Vantle::Interlocked::Swap(&target, value);
}

/// Compare-and-swap (target, new, expected); returns the old value.
inline unsigned int SafeCompareAndSwap(unsigned int volatile& target, unsigned int newValue, unsigned int expected)
{
    return Vantle::Interlocked::CAS(&target, newValue, expected);
}

/// Atomic pointer exchange; returns the old pointer.
inline void* SafeSwapPointer(void** target, void* value)
{
    return Vantle::Interlocked::Swap(target, value);
}

/// Pointer compare-and-swap (target, new, expected); returns the old pointer.
inline void* SafeCompareAndSwapPointer(void** target, void* newValue, void* expected)
{
    return Vantle::Interlocked::CAS(target, newValue, expected);
}

/// Pointer compare-and-swap (target, new, expected); true when the exchange happened.
inline bool SafeCompareAndSwapPointerB(void** target, void* newValue, void* expected)
{
    return Vantle::Interlocked::CAS(target, newValue, expected) == expected;
}
