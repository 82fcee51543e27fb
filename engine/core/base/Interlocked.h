#pragma once

#include "core/base/Types.h"

#include <atomic>
#include <type_traits>

namespace Vantle
{

/// Atomic operations on caller-owned 32-bit words and pointers. Every operation is a full,
/// sequentially consistent barrier. Compare-and-swap takes (target, new value, expected value)
/// and returns the value the target held before; the exchange happened exactly when that equals
/// the expected value. Engine state shared between threads is held in std::atomic objects and
/// goes through the std::atomic overloads; the plain-word overloads serve words a caller cannot
/// declare atomic.
class Interlocked
{
public:
    /// Adds 1 and returns the new value.
    template <typename T>
    static T Increment(std::atomic<T>* target)
    {
        return ++*target;
    }

    /// Subtracts 1 and returns the new value.
    template <typename T>
    static T Decrement(std::atomic<T>* target)
    {
        return --*target;
    }

    /// Stores the value and returns the one it replaced.
    template <typename T>
    static T Swap(std::atomic<T>* target, std::type_identity_t<T> value)
    {
        return target->exchange(value);
    }

    template <typename T>
    static T CAS(std::atomic<T>* target, std::type_identity_t<T> newValue, std::type_identity_t<T> expected)
    {
        // Strong: fails only when the value differs, and then leaves that value in expected.
        target->compare_exchange_strong(expected, newValue);
        return expected;
    }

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
